// Python's repr/str of plain values, for log lines and tree text.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/pysem/text.hpp"

namespace kx::py {

// repr(float): the shortest text that reads back to the same double, with
// ".0" on integral values ("30.0"), "inf", "-inf", "nan", and exponent
// forms ("1e-05", "1e+16") exactly where Python uses them.
std::string repr_float(double x);
std::string repr_int(long long x);
inline std::string repr_bool(bool b) { return b ? "True" : "False"; }
inline std::string repr_none() { return "None"; }
// repr(str): quotes and escapes as Python chooses them (single quotes unless
// the text holds a single quote and no double quote; \n, \t, \\, \x.., and
// non-printable code points escaped; printable non-ASCII kept as is).
std::string repr_str(TextView s);
// repr of a list of strings: ['a', 'b'].
std::string repr_str_list(const std::vector<Text>& items);

// str.format-like helpers for %-style log formats: %d of a float truncates,
// %s of a float is repr_float, %.Nf rounds half to even on the binary value.
std::string format_fixed(double x, int digits);  // '%.*f'

}  // namespace kx::py
