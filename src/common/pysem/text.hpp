// Text as Python's str sees it: a sequence of code points.
//
// Every length, index and slice here counts code points, and every
// character class (white space, digits, case) is Python's own, so that the
// analyser's rules give the same answers as their Python statement.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx::py {

using Text = std::u32string;
using TextView = std::u32string_view;

// UTF-8 <-> code points.  Invalid UTF-8 raises std::invalid_argument; lone
// surrogates are kept as code points (as Python's surrogatepass would).
Text from_utf8(std::string_view s);
std::string to_utf8(TextView s);

// Surrogate code points (U+D800..U+DFFF) stand alone in a str that came
// from bytes decoded with surrogateescape; no strict codec can write them.
inline constexpr char32_t kReplacementChar = U'\uFFFD';
constexpr bool is_surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
// The text with every surrogate code point replaced by U+FFFD.
Text replace_surrogates(TextView s);

// Character classes of str.isspace, str.isdigit, str.isdecimal,
// str.isalpha, str.isalnum, str.isupper/islower.
bool is_space(char32_t c);
bool is_decimal(char32_t c);  // Unicode Nd: what int() accepts
int decimal_value(char32_t c);  // 0..9, or -1 for a non-decimal
bool is_digit(char32_t c);      // str.isdigit (Nd plus superscripts etc.)
bool is_alpha(char32_t c);
bool is_alnum(char32_t c);
bool is_ascii(char32_t c);
// Unicode Case_Ignorable: combining marks, format characters such as the
// zero-width joiner, modifier letters and symbols, and a few ASCII marks.
bool is_case_ignorable(char32_t c);

// Whole-string forms (empty string gives false, as in Python).
bool isspace(TextView s);
bool isdigit(TextView s);
bool isdecimal(TextView s);
bool isalpha(TextView s);
bool isalnum(TextView s);
bool isascii(TextView s);  // true for the empty string, as in Python
bool isidentifier(TextView s);  // str.isidentifier (group names in patterns)

// str.lower / str.upper (full Unicode case mapping, including the
// one-to-many mappings such as U+0130).
Text lower(TextView s);
Text upper(TextView s);

// strip family: without chars, Python's white space; with chars, any of them.
Text strip(TextView s);
Text lstrip(TextView s);
Text rstrip(TextView s);
Text strip(TextView s, TextView chars);
Text lstrip(TextView s, TextView chars);
Text rstrip(TextView s, TextView chars);

// str.split() on runs of white space; str.split(sep, maxsplit).
std::vector<Text> split(TextView s, long maxsplit = -1);
std::vector<Text> split(TextView s, TextView sep, long maxsplit = -1);
std::vector<Text> rsplit(TextView s, TextView sep, long maxsplit = -1);
std::vector<Text> splitlines(TextView s);
Text join(TextView sep, const std::vector<Text>& parts);

// find family: -1 when absent (never npos); start/end as Python slices.
long find(TextView s, TextView sub, long start = 0);
long rfind(TextView s, TextView sub);
long count(TextView s, TextView sub);
bool contains(TextView s, TextView sub);
bool startswith(TextView s, TextView prefix);
bool endswith(TextView s, TextView suffix);
Text replace(TextView s, TextView old_sub, TextView new_sub, long count = -1);

// s[start:stop] and s[i] with Python's negative and clamped indices.
Text slice(TextView s, long start, long stop);
Text slice_from(TextView s, long start);  // s[start:]
Text slice_to(TextView s, long stop);     // s[:stop]
char32_t at(TextView s, long i);           // s[i]; std::out_of_range when outside

// int(s) and float(s): surrounding white space allowed, any Unicode decimal
// digits, an optional sign, underscores between digits; nullopt where
// Python raises ValueError.  As in CPython, U+001C..U+001F are not white
// space to them (although isspace says they are).  A value beyond 64 bits
// raises std::overflow_error (Python would give a big int).
std::optional<long long> to_int(TextView s);
std::optional<double> to_float(TextView s);

// str(n) for an int.
Text from_int(long long n);

// Literal helper: U"..." already gives a Text; this turns ASCII or UTF-8
// source text into one where a u8 literal is more convenient.
inline Text T(std::string_view utf8) { return from_utf8(utf8); }

}  // namespace kx::py
