/*
 * Splits a replacement template into an ordered list of pieces, each either literal text or the
 * number of a group to insert. The parser reads left to right with one cursor: plain characters
 * and decoded escapes gather in a pending literal, and a group reference flushes that literal
 * first, so the pieces keep the template's order. Names are looked up in the caller's table and no
 * group index may exceed the caller's count. Errors leave by exception, so a partial list is never
 * returned. The pieces are moved out at the end, so a parser serves one run.
 */
#include "common/pysem/regex_template.hpp"

#include <stdexcept>

namespace kx::py::detail {

namespace {

bool is_digit_ascii(char32_t c) { return c >= U'0' && c <= U'9'; }
bool is_oct(char32_t c) { return c >= U'0' && c <= U'7'; }
bool is_letter_ascii(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }


std::optional<char32_t> simple_escape(char32_t c) {
  switch (c) {
    case U'a': return 0x07;
    case U'b': return 0x08;
    case U'f': return 0x0C;
    case U'n': return U'\n';
    case U'r': return U'\r';
    case U't': return U'\t';
    case U'v': return 0x0B;
    case U'\\': return U'\\';
    default: return std::nullopt;
  }
}

class TemplateParser {
 public:
  TemplateParser(TextView t, int groups, const std::vector<std::pair<std::string, int>>& names)
      : t_(t), groups_(groups), names_(names) {}

  std::vector<TemplatePiece> run() {
    while (i_ < t_.size()) {
      char32_t c = t_[i_++];
      if (c != U'\\') {
        literal_ += c;
        continue;
      }
      if (i_ >= t_.size()) fail("bad escape (end of pattern)");
      char32_t e = t_[i_++];
      if (e == U'g') {
        add_group(named_reference());
      } else if (e == U'0') {
        // At most two more octal digits follow the 0, so \012 gives 1 * 8 + 2 = 10, a newline, and
        // \08 gives NUL followed by a plain 8.
        unsigned v = 0;
        for (int k = 0; k < 2 && i_ < t_.size() && is_oct(t_[i_]); ++k) v = v * 8 + (t_[i_++] - U'0');
        literal_ += static_cast<char32_t>(v & 0xFF);
      } else if (is_digit_ascii(e)) {
        number_reference(e);
      } else if (auto s = simple_escape(e)) {
        literal_ += *s;
      } else if (is_letter_ascii(e)) {
        fail("bad escape \\" + to_utf8(Text(1, e)));
      } else {
        literal_ += U'\\';
        literal_ += e;
      }
    }
    flush();
    return std::move(pieces_);
  }

 private:
  TextView t_;
  std::size_t i_ = 0;
  int groups_;
  const std::vector<std::pair<std::string, int>>& names_;
  Text literal_;
  std::vector<TemplatePiece> pieces_;

  [[noreturn]] void fail(const std::string& msg) const {
    throw std::invalid_argument(msg + " at position " + std::to_string(i_));
  }

  void flush() {
    if (!literal_.empty()) pieces_.push_back({std::move(literal_), -1});
    literal_.clear();
  }

  void add_group(long index) {
    // Index 0 passes and stands for the whole match.
    if (index > groups_) fail("invalid group reference " + std::to_string(index));
    flush();
    pieces_.push_back({Text(), static_cast<int>(index)});
  }

  // \g<name> or \g<number>; the number is read as int() reads it.
  long named_reference() {
    if (i_ >= t_.size() || t_[i_] != U'<') fail("missing <");
    std::size_t start = ++i_;
    while (i_ < t_.size() && t_[i_] != U'>') ++i_;
    if (i_ >= t_.size()) fail("missing >, unterminated name");
    Text name(t_.substr(start, i_ - start));
    ++i_;
    if (name.empty()) fail("missing group name");
    if (isidentifier(name)) {
      std::string key = to_utf8(name);
      for (const auto& [n, index] : names_)
        if (n == key) return index;
      throw std::out_of_range("unknown group name '" + key + "'");
    }
    std::optional<long long> n;
    try {
      // An overflowing number is turned into the same exception type as other bad references.
      n = to_int(name);
    } catch (const std::overflow_error&) {
      fail("invalid group reference " + to_utf8(name));
    }
    if (!n || *n < 0) fail("bad character in group name '" + to_utf8(name) + "'");
    // Checked while still long long, so the cast below cannot narrow the value.
    if (*n > groups_) fail("invalid group reference " + std::to_string(*n));
    return static_cast<long>(*n);
  }

  // \1..\99, or three octal digits for a code point.
  void number_reference(char32_t first) {
    Text digits(1, first);
    if (i_ < t_.size() && is_digit_ascii(t_[i_])) {
      digits += t_[i_++];
      // Three octal digits win over a group reference: \101 is 65, the letter A, while \18 is
      // group 18 and \400 (256) is rejected.
      if (is_oct(digits[0]) && is_oct(digits[1]) && i_ < t_.size() && is_oct(t_[i_])) {
        digits += t_[i_++];
        unsigned v = 0;
        for (char32_t d : digits) v = v * 8 + (d - U'0');
        if (v > 0377) fail("octal escape value \\" + to_utf8(digits) + " outside of range 0-0o377");
        literal_ += static_cast<char32_t>(v);
        return;
      }
    }
    add_group(static_cast<long>(*to_int(digits)));
  }
};

}  // namespace

std::vector<TemplatePiece> parse_template(TextView tmpl, int group_count,
                                          const std::vector<std::pair<std::string, int>>& names) {
  return TemplateParser(tmpl, group_count, names).run();
}

}  // namespace kx::py::detail
