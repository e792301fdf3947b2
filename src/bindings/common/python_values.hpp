// Plain Python values read at the binding boundary the way Python itself
// reads them: truth, whole numbers, text and reprs.  Every reader that calls
// into Python (__bool__, __index__, __str__, __repr__ ...) raises the Python
// error it met as pyb::error_already_set; none returns with an error set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "bindings/common/pybind.hpp"

namespace kx::bind {

// bool(value).
bool truthy(pyb::handle value);

// operator.index(value) by value, saturated to the 64-bit range: for counts
// and limits that are bounded by nature (a per-round limit, a ring size, an
// index compared with positions), where every value beyond the range acts
// as the range's end does.
std::int64_t saturated_int64(pyb::handle value);

// operator.index(value), or nullopt when the whole number does not fit in
// 64 bits.
std::optional<std::int64_t> int64_by_value(pyb::handle value);

// A str as UTF-8, each lone surrogate (as from bytes decoded with
// surrogateescape) written as U+FFFD; anything but a str is a TypeError
// naming `what`.
std::string utf8_of_str(pyb::handle text, const char* what);

// A UTF-8 string from the C++ side as a str; sequences that are no UTF-8
// (a surrogate encoded as if it were a character, or raw bytes of a file
// name) become U+FFFD.
pyb::str str_of_utf8(const std::string& utf8);

// os.fspath(path) as UTF-8 (read as utf8_of_str reads text: a path of
// bytes is a TypeError).
std::string fspath_utf8(pyb::handle path);

// A UTF-8 path from the C++ side as a pathlib.Path (read as str_of_utf8
// reads text); an empty path gives None.
pyb::object pathlib_path(const std::string& utf8);

// repr(value) cut to at most `max_chars` characters (code points, never
// inside a character), with "..." marking a cut.
std::string repr_cut(pyb::handle value, std::size_t max_chars);

}  // namespace kx::bind
