// int(str) and float(str) as Python parses them.
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "common/pysem/text.hpp"

namespace kx::py {

namespace {

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
bool is_ascii_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Python first maps every code point from U+007F up: white space to ' ',
// a Unicode decimal digit to its ASCII digit, anything else makes the text
// invalid.  Code points below U+007F stay as they are, so U+001C..U+001F are
// not white space to int() and float() although str.isspace says they are.
std::optional<std::string> to_ascii_number_text(TextView s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : s) {
    if (c < 0x7F) {
      out.push_back(static_cast<char>(c));
    } else if (is_space(c)) {
      out.push_back(' ');
    } else if (int v = decimal_value(c); v >= 0) {
      out.push_back(static_cast<char>('0' + v));
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// Returns a view into the caller's string, so that string must outlive it; to_int and to_float
// keep theirs in a local.
std::string_view strip_ascii(std::string_view s) {
  while (!s.empty() && is_ascii_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_ascii_space(s.back())) s.remove_suffix(1);
  return s;
}

// Removes underscores that stand between two digits; any other underscore
// makes the text invalid (float's rule).
std::optional<std::string> drop_digit_underscores(std::string_view s) {
  std::string out;
  // Starting from a non-digit refuses a leading underscore. "1_000" becomes "1000"; in "1__0" the
  // second underscore sees the first as prev and fails.
  char prev = '\0';
  for (char c : s) {
    if (c == '_') {
      if (!is_ascii_digit(prev)) return std::nullopt;
    } else {
      if (prev == '_' && !is_ascii_digit(c)) return std::nullopt;
      out.push_back(c);
    }
    prev = c;
  }
  if (prev == '_') return std::nullopt;
  return out;
}

// Folds only a, so b has to be given in lower case.
bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (x != b[i]) return false;
  }
  return true;
}

struct DecimalShape {
  std::size_t int_digits = 0, frac_digits = 0;
  long exponent = 0;
  bool valid = false;
};

// [digits][.digits][e[sign]digits] with at least one mantissa digit, whole text.
DecimalShape decimal_shape(std::string_view s) {
  DecimalShape shape;
  std::size_t i = 0;
  while (i < s.size() && is_ascii_digit(s[i])) ++i, ++shape.int_digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && is_ascii_digit(s[i])) ++i, ++shape.frac_digits;
  }
  // Accepts "5." and ".5" but refuses "." and the empty text. The early returns leave valid false.
  if (shape.int_digits + shape.frac_digits == 0) return shape;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::size_t first = i;
    long value = 0;
    while (i < s.size() && is_ascii_digit(s[i])) {
      // Stops adding digits once value has nine of them, so it can't exceed 999999999 and fits a
      // 32-bit long. Further digits are still consumed, and an exponent that large is out of range
      // for ordinary mantissas anyway.
      if (value < 100000000) value = value * 10 + (s[i] - '0');
      ++i;
    }
    if (i == first) return shape;
    shape.exponent = negative ? -value : value;
  }
  shape.valid = i == s.size();
  return shape;
}

// from_chars leaves the value alone on overflow and underflow; Python gives
// inf and 0.0 there.  Decide which from the decimal magnitude.
double out_of_range_value(std::string_view digits_and_point, const DecimalShape& shape) {
  long first_nonzero = -1, index = 0;
  for (char c : digits_and_point) {
    if (c == 'e' || c == 'E') break;
    if (c == '.') continue;
    if (c != '0') {
      first_nonzero = index;
      break;
    }
    ++index;
  }
  if (first_nonzero < 0) return 0.0;
  // The value is below 10^magnitude and at least a tenth of that. "1e400" gives 1 - 0 + 400 = 401,
  // so infinity; "0.001e-400" has its first nonzero digit at index 3 and gives 1 - 3 - 400 = -402,
  // so 0.0.
  long magnitude = static_cast<long>(shape.int_digits) - first_nonzero + shape.exponent;
  return magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

}  // namespace

std::optional<long long> to_int(TextView s) {
  auto ascii = to_ascii_number_text(s);
  if (!ascii) return std::nullopt;
  std::string_view t = strip_ascii(*ascii);
  bool negative = false;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  // With a digit required at both ends, "", "+ 1", "_1" and "1_" fail here, and the loop has only
  // doubled underscores and stray characters left to refuse.
  if (t.empty() || !is_ascii_digit(t.front()) || !is_ascii_digit(t.back())) return std::nullopt;
  unsigned long long magnitude = 0;
  constexpr unsigned long long kLimit = 1ULL << 63;
  char prev = '\0';
  for (char c : t) {
    if (c == '_') {
      if (prev == '_') return std::nullopt;
    } else if (is_ascii_digit(c)) {
      // Tested before multiplying so that the unsigned value can't wrap past kLimit, which is
      // 2^63, the magnitude of the smallest long long. After 922337203685477580 a digit 8 just
      // passes, while 9 throws.
      if (magnitude > (kLimit - static_cast<unsigned>(c - '0')) / 10)
        throw std::overflow_error("int() result does not fit in 64 bits");
      magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
    } else {
      return std::nullopt;
    }
    prev = c;
  }
  if (!negative && magnitude == kLimit) throw std::overflow_error("int() result does not fit in 64 bits");
  // Subtracting in unsigned arithmetic also covers 2^63, whose negative fits although the positive
  // value doesn't; negating after the cast would overflow there.
  return negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
}

std::optional<double> to_float(TextView s) {
  auto ascii = to_ascii_number_text(s);
  if (!ascii) return std::nullopt;
  // Underscores go before the white space is stripped, so "1_ " is refused: the underscore is
  // followed by a space, not a digit.
  auto cleaned = drop_digit_underscores(*ascii);
  if (!cleaned) return std::nullopt;
  std::string_view t = strip_ascii(*cleaned);
  bool negative = false;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  double value = 0.0;
  if (iequals(t, "inf") || iequals(t, "infinity")) {
    value = std::numeric_limits<double>::infinity();
  } else if (iequals(t, "nan")) {
    value = std::numeric_limits<double>::quiet_NaN();
  } else {
    // The shape is checked first because from_chars accepts a minus sign of its own and would let
    // "+-1" through. It also supplies the digit counts for the out-of-range case.
    DecimalShape shape = decimal_shape(t);
    if (!shape.valid) return std::nullopt;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
      value = out_of_range_value(t, shape);
    } else if (ec != std::errc() || ptr != t.data() + t.size()) {
      return std::nullopt;
    }
  }
  // Negating last keeps the sign of zero: "-0" gives -0.0.
  return negative ? -value : value;
}

}  // namespace kx::py
