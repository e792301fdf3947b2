// Character tables read off Python itself (see tools/gen_unicode_tables.py),
// and the lookups over them.  Internal to the Python-semantics layer.
#pragma once

#include <cstdint>
#include <span>

namespace kx::py::tables {

struct Range {
  char32_t lo, hi;  // inclusive
};
struct DecimalRun {
  char32_t lo, hi;
  int value_of_lo;  // decimal value of lo; each next code point counts up by one
};
struct FullCase {
  char32_t cp;
  char32_t to[3];  // one to three code points, unused slots 0
};
struct CodePair {
  char32_t from, to;
};
struct ExtraCase {
  char32_t lower;
  char32_t others[2];  // further lower-case letters equal under IGNORECASE, 0 when unused
};

// str methods, per code point.
std::span<const Range> space_ranges();      // str.isspace
std::span<const Range> digit_ranges();      // str.isdigit
std::span<const Range> alpha_ranges();      // str.isalpha
std::span<const Range> alnum_ranges();      // str.isalnum
std::span<const Range> printable_ranges();  // str.isprintable
std::span<const Range> identifier_start_ranges();     // may start str.isidentifier
std::span<const Range> identifier_continue_ranges();  // may follow in it
std::span<const DecimalRun> decimal_runs();  // str.isdecimal with the value
std::span<const FullCase> lower_full();      // str.lower, sorted by cp
std::span<const FullCase> upper_full();      // str.upper, sorted by cp
// Final sigma in str.lower: code points its scan skips, and those that
// count as cased where the scan stops.
std::span<const Range> case_ignorable_ranges();
std::span<const Range> cased_ranges();

// The re module's IGNORECASE rules: simple lower-case mapping, "is cased",
// simple upper case of astral code points, and the extra equivalences.
std::span<const CodePair> sre_lower();
std::span<const Range> sre_cased_ranges();
std::span<const CodePair> sre_upper_astral();
std::span<const ExtraCase> sre_extra_cases();

// Lookups.
bool in_ranges(std::span<const Range> ranges, char32_t c);
const FullCase* find_case(std::span<const FullCase> map, char32_t c);  // nullptr: maps to itself
char32_t map_pair(std::span<const CodePair> map, char32_t c);           // c when absent
const ExtraCase* find_extra_case(char32_t lower);

}  // namespace kx::py::tables
