// repr() of floats, ints and strings, and '%.Nf', exactly as Python prints them.
#include "common/pysem/format.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "common/pysem/unicode_tables.hpp"

namespace kx::py {

namespace {

// repr(float) switches to exponent form below 1e-4 and from 1e16 on.
constexpr int kReprExpLow = -4;
constexpr int kReprExpHigh = 16;
constexpr char kHexDigits[] = "0123456789abcdef";

std::string non_finite(double x) {
  // NaN compares false with everything, so without this test it would come out as "inf".
  if (std::isnan(x)) return "nan";
  return x < 0 ? "-inf" : "inf";
}

// The decimal form both layouts are built from: 0.00015 is held as digits "15" with exponent -4,
// and the sign is kept apart.
struct ShortestDigits {
  bool negative = false;
  std::string digits;  // significant digits, no point
  int exponent = 0;    // value = d.ddd * 10^exponent
};

ShortestDigits shortest_digits(double x) {
  char buf[64];
  // Without a precision, to_chars writes the fewest digits that read back as the same double. The
  // value must be finite, since the parsing below looks for the "e" of the exponent.
  auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
  std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
  ShortestDigits out;
  if (text.front() == '-') {
    out.negative = true;
    text.remove_prefix(1);
  }
  std::size_t e = text.find('e');
  for (char c : text.substr(0, e))
    if (c != '.') out.digits.push_back(c);
  // The copy into a string gives atoi its terminator, as the buffer has none; atoi accepts the
  // sign and leading zero of "-05".
  out.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  return out;
}

std::string exponent_form(const ShortestDigits& d) {
  std::string out(1, d.digits.front());
  if (d.digits.size() > 1) {
    out.push_back('.');
    out.append(d.digits, 1);
  }
  out.append(d.exponent < 0 ? "e-" : "e+");
  int magnitude = std::abs(d.exponent);
  // Python writes at least two exponent digits: digits "15" with exponent -7 give "1.5e-07".
  if (magnitude < 10) out.push_back('0');
  out.append(std::to_string(magnitude));
  return out;
}

std::string positional_form(const ShortestDigits& d) {
  int point = d.exponent + 1;  // digits before the decimal point
  int n = static_cast<int>(d.digits.size());
  // Three layouts by where the point falls. Digits "15" with exponent -4 give point -3, so three
  // zeros follow "0." for "0.00015". With exponent 3 the point is 4, past both digits, giving
  // "1500.0". Digits "125" with exponent 1 are split after two, giving "12.5".
  if (point <= 0) return "0." + std::string(static_cast<std::size_t>(-point), '0') + d.digits;
  if (point >= n) return d.digits + std::string(static_cast<std::size_t>(point - n), '0') + ".0";
  return d.digits.substr(0, static_cast<std::size_t>(point)) + "." +
         d.digits.substr(static_cast<std::size_t>(point));
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else {
    out += to_utf8(TextView(&c, 1));
  }
}

void append_hex_escape(std::string& out, char32_t c) {
  int width = 0;
  if (c <= 0xFF) {
    out += "\\x";
    width = 2;
  } else if (c <= 0xFFFF) {
    out += "\\u";
    width = 4;
  } else {
    out += "\\U";
    width = 8;
  }
  // Emits hex digits from the highest down, zeros included, so the escape keeps its fixed width:
  // 0x1F uses shifts 4 and 0 and gives "\x1f".
  for (int shift = (width - 1) * 4; shift >= 0; shift -= 4) out.push_back(kHexDigits[(c >> shift) & 0xF]);
}

bool is_printable(char32_t c) { return tables::in_ranges(tables::printable_ranges(), c); }

}  // namespace

std::string repr_float(double x) {
  if (!std::isfinite(x)) return non_finite(x);
  ShortestDigits d = shortest_digits(x);
  // The test is on the decimal exponent, so 0.0001 stays positional and 0.00001 becomes "1e-05".
  // Zero has exponent 0 and prints as "0.0", or "-0.0" when its sign is set.
  bool use_exponent = d.exponent < kReprExpLow || d.exponent >= kReprExpHigh;
  std::string body = use_exponent ? exponent_form(d) : positional_form(d);
  return d.negative ? "-" + body : body;
}

std::string repr_int(long long x) { return std::to_string(x); }

std::string repr_str(TextView s) {
  bool has_single = s.find(U'\'') != TextView::npos;
  bool has_double = s.find(U'"') != TextView::npos;
  // Double quotes are used only when they save escaping. A text with both kinds takes single
  // quotes, and only its single quotes are escaped.
  char quote = (has_single && !has_double) ? '"' : '\'';
  std::string out(1, quote);
  for (char32_t c : s) {
    if (c == static_cast<char32_t>(quote) || c == U'\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (c == U'\t') {
      out += "\\t";
    } else if (c == U'\n') {
      out += "\\n";
    } else if (c == U'\r') {
      out += "\\r";
    } else if (c < 0x20 || c == 0x7F) {
      append_hex_escape(out, c);
    } else if (c < 0x7F || is_printable(c)) {
      // Printable ASCII passes on the first comparison without a table search; the control
      // characters and DEL were escaped above.
      append_utf8(out, c);
    } else {
      append_hex_escape(out, c);
    }
  }
  out.push_back(quote);
  return out;
}

std::string repr_str_list(const std::vector<Text>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += ", ";
    out += repr_str(items[i]);
  }
  return out + "]";
}

std::string format_fixed(double x, int digits) {
  // Tested before the cast to an unsigned size below, where a negative count would turn into a
  // huge one.
  if (digits < 0) throw std::invalid_argument("format_fixed: digits must be >= 0");
  if (!std::isfinite(x)) return non_finite(x);
  // The largest double has 309 digits before the point, so 330 beyond the requested decimals also
  // covers the sign and the point. The unused end is cut off afterwards.
  std::string buf(static_cast<std::size_t>(digits) + 330, '\0');
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed, digits);
  if (res.ec != std::errc()) throw std::invalid_argument("format_fixed: too many digits");
  buf.resize(static_cast<std::size_t>(res.ptr - buf.data()));
  return buf;
}

}  // namespace kx::py
