// A recursive-descent reading of Python's re grammar that writes PCRE2
// syntax with the same meaning.  Every construct whose meaning differs
// between the engines is spelt out explicitly: ^ $ \A \Z . \b \B, the \d \w
// \s categories (Python's Unicode tables), IGNORECASE (re's simple case
// folding, see regex_charset), named groups (turned into numbers).
#include "common/pysem/regex_translate.hpp"

#include <map>
#include <stdexcept>

#include "common/pysem/regex.hpp"
#include "common/pysem/regex_charset.hpp"

namespace kx::py::detail {

namespace {

constexpr long kMaxRepeat = 65535;  // PCRE2's largest repeat count
constexpr char32_t kMaxCodePoint = 0x10FFFF;

bool is_ascii_digit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool is_oct_digit(char32_t c) { return c >= U'0' && c <= U'7'; }
bool is_hex_digit(char32_t c) {
  return is_ascii_digit(c) || (c >= U'a' && c <= U'f') || (c >= U'A' && c <= U'F');
}
bool is_ascii_letter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool is_verbose_space(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == 0x0B || c == 0x0C;
}
unsigned hex_value(char32_t c) {
  if (is_ascii_digit(c)) return c - U'0';
  // Valid only for a hex digit. Setting bit 0x20 maps upper case to lower, so F (0x46) becomes f
  // (0x66) and gives 5 + 10 = 15.
  return (c | 0x20) - U'a' + 10;
}

// What a quantifier would apply to: nothing, an anchor, a repeat, an item.
enum class Last { Nothing, Anchor, Repeat, Item };

// Passed by value into each alternation and copied for a group's body, so flags set inside a group
// end with it.
struct Flags {
  int bits = 0;
  bool verbose() const { return bits & RE_VERBOSE; }
  CaseRules case_rules() const { return {(bits & kReAscii) != 0, (bits & RE_IGNORECASE) != 0}; }
};

// Works in a single pass: the parse methods share the cursor pos_ and append to out_ as they
// recognise each construct, without building a tree. Output already written is never taken back,
// so anything that may be rejected or reread has to be settled before it is emitted. One object
// translates one pattern, since run() moves the output away.
class Translator {
 public:
  Translator(TextView src, int flags) : src_(src) { flags_.bits = flags; }

  Translation run() {
    check_type_flags(flags_.bits);
    parse_alternation(flags_, true);
    // The top-level alternation stops only at the end of the pattern or at a closing parenthesis
    // that no group consumed, so leftover input means a stray one.
    if (pos_ < src_.size()) fail(src_[pos_] == U')' ? "unbalanced parenthesis" : "internal error");
    Translation t;
    t.pcre_pattern = std::move(out_);
    t.group_count = groups_;
    // names_ is ordered by name, so the result lists names in that order and not by group number.
    for (const auto& [name, index] : names_) t.names.emplace_back(to_utf8(name), index);
    return t;
  }

 private:
  TextView src_;
  std::size_t pos_ = 0;
  std::u32string out_;
  Flags flags_;  // the pattern's global flags
  int groups_ = 0;
  // Slot 0 is filled from the start so that a group's number is its index; the vector holds
  // groups_ + 1 entries once a group has been opened.
  std::vector<bool> closed_{true};  // closed_[g]: group g has been closed
  std::map<Text, int> names_;

  void append_ascii(std::string_view text) { out_.append(text.begin(), text.end()); }

  [[noreturn]] void fail(const std::string& msg) const {
    throw std::invalid_argument(msg + " at position " + std::to_string(pos_));
  }
  bool at_end() const { return pos_ >= src_.size(); }
  // Returns 0 at the end, the same as for a real NUL in the pattern. Callers that must tell the
  // two apart ask at_end() as well.
  char32_t peek() const { return at_end() ? 0 : src_[pos_]; }
  bool accept(char32_t c) {
    if (at_end() || src_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  char32_t next_or_fail(const char* msg) {
    if (at_end()) fail(msg);
    return src_[pos_++];
  }
  // Returns the text before the terminator and moves past the terminator itself. An empty name is
  // an error, so callers can index or compare the result without testing for that.
  Text read_until(char32_t term, const char* what) {
    std::size_t start = pos_;
    while (!at_end() && src_[pos_] != term) ++pos_;
    if (at_end()) fail(std::string("missing ") + static_cast<char>(term) + ", unterminated name");
    Text name(src_.substr(start, pos_ - start));
    ++pos_;
    if (name.empty()) fail(std::string("missing ") + what);
    return name;
  }

  void check_type_flags(int bits) const {
    if (bits & kReLocale) fail("cannot use LOCALE flag with a str pattern");
    if ((bits & kReAscii) && (bits & kReUnicode)) fail("ASCII and UNICODE flags are incompatible");
  }

  // ---- structure ----------------------------------------------------------

  void parse_alternation(Flags flags, bool top) {
    bool first = true;
    for (;;) {
      // The sequence gets a reference to this call's own copy of the flags. Global flags found in
      // the first top-level branch therefore stay in force for later branches: in (?i)a|b both
      // letters ignore case.
      parse_sequence(flags, top && first);
      // Global flags at the start of the pattern apply to all that follows.
      if (top && first) flags.bits |= flags_.bits;
      first = false;
      if (!accept(U'|')) return;
      out_ += U'|';
    }
  }

  void skip_verbose_filler(const Flags& flags) {
    while (flags.verbose() && !at_end()) {
      if (is_verbose_space(peek())) {
        ++pos_;
      } else if (peek() == U'#') {
        while (!at_end() && src_[pos_] != U'\n') ++pos_;
      } else {
        return;
      }
    }
  }

  // Reads items up to a |, a ) or the end, and leaves that character for the caller, which decides
  // what it means.
  void parse_sequence(Flags& flags, bool may_set_global) {
    Last last = Last::Nothing;
    // Stays true after a global flag group or a comment, so (?i)(?m)a is accepted; any other item
    // clears it, and a later (?m) is then an error.
    bool at_start = true;
    for (;;) {
      skip_verbose_filler(flags);
      if (at_end() || peek() == U'|' || peek() == U')') return;
      std::size_t here = pos_;
      char32_t c = src_[pos_++];
      // An empty {} is never tried as a repeat; it falls through and is written as literal braces.
      if (c == U'*' || c == U'+' || c == U'?' || (c == U'{' && peek() != U'}')) {
        if (parse_quantifier(c, last, here)) {
          last = Last::Repeat;
          continue;
        }
        c = U'{';  // not a valid repeat: a literal brace
      }
      if (c == U'(') {
        bool global = false;
        // flags is passed by reference so that a global flag group changes how the rest of this
        // sequence is read, including whether verbose filler is skipped on the next turn.
        Last got = parse_group(flags, may_set_global && at_start, global);
        if (global) continue;  // flags or a comment: nothing to repeat was added
        last = got;
      } else if (c == U'[') {
        parse_class(flags);
        last = Last::Item;
      } else if (c == U'\\') {
        last = parse_escape(flags);
      } else if (c == U'.') {
        out_ += (flags.bits & RE_DOTALL) ? U"[\\x{0}-\\x{10ffff}]" : U"[^\\n]";
        last = Last::Item;
      } else if (c == U'^') {
        // The multiline form also holds after a newline that ends the subject, where PCRE2's own
        // multiline ^ does not match by default.
        out_ += (flags.bits & RE_MULTILINE) ? U"(?:\\A|(?<=\\n))" : U"\\A";
        last = Last::Anchor;
      } else if (c == U'$') {
        // Without MULTILINE this holds at the very end and before one final newline: in "a\n" it
        // matches at offsets 1 and 2.
        out_ += (flags.bits & RE_MULTILINE) ? U"(?=\\n|\\z)" : U"(?=\\n?\\z)";
        last = Last::Anchor;
      } else {
        out_ += emit_literal(c, false, flags.case_rules());
        last = Last::Item;
      }
      at_start = false;
    }
  }

  // Returns false when a "{" does not start a valid repeat (it is then a
  // literal, and parsing resumes right after it).
  bool parse_quantifier(char32_t c, Last last, std::size_t here) {
    // A max of -1 means no upper bound, which is also what * keeps. An absent lower bound stays 0,
    // so {,3} becomes {0,3} and {2,} becomes {2,}; {5} copies its one number and becomes {5,5}.
    long min = 0, max = -1;
    if (c == U'?') {
      max = 1;
    } else if (c == U'+') {
      min = 1;
    } else if (c == U'{') {
      Text lo, hi;
      while (is_ascii_digit(peek())) lo += src_[pos_++];
      if (accept(U',')) {
        while (is_ascii_digit(peek())) hi += src_[pos_++];
      } else {
        hi = lo;
      }
      if (!accept(U'}')) {
        // Goes back to just after the brace, so the characters read while looking for a repeat are
        // parsed again as ordinary items. For a{2,x the 2, the comma and the x all come out as
        // literals.
        pos_ = here + 1;
        return false;
      }
      // Nine digits always fit in a long, so this has to precede the conversions; the engine's own
      // limit is tested on the resulting numbers.
      if (lo.size() > 9 || hi.size() > 9) fail("the repetition number is too large");
      if (!lo.empty()) min = *to_int(lo);
      if (!hi.empty()) max = *to_int(hi);
      if (max >= 0 && max < min) fail("min repeat greater than max repeat");
      if (min > kMaxRepeat || max > kMaxRepeat) fail("the repetition number is too large for this engine");
    }
    // Resetting pos_ makes the error point at the quantifier. An anchor counts as nothing to
    // repeat, so ^* and \b+ are refused just like a leading *.
    if (last == Last::Nothing || last == Last::Anchor) {
      pos_ = here;
      fail("nothing to repeat");
    }
    if (last == Last::Repeat) {
      pos_ = here;
      fail("multiple repeat");
    }
    // Every quantifier is written in the brace form: + becomes {1,} and ? becomes {0,1}.
    append_ascii("{");
    append_ascii(std::to_string(min));
    append_ascii(",");
    if (max >= 0) append_ascii(std::to_string(max));
    append_ascii("}");
    if (accept(U'?')) {
      out_ += U'?';
    } else if (accept(U'+')) {
      out_ += U'+';
    }
    return true;
  }

  // ---- groups -------------------------------------------------------------

  Last parse_group(Flags& flags, bool may_set_global, bool& was_global) {
    // The body is parsed with this copy, so scoped flags such as those of (?i:...) do not reach
    // the text after the group.
    Flags inner = flags;
    bool capture = true;
    Text name;
    std::u32string open = U"(";
    if (accept(U'?')) {
      char32_t c = next_or_fail("unexpected end of pattern");
      if (c == U'P') {
        if (accept(U'<')) {
          name = read_until(U'>', "group name");
          if (!isidentifier(name)) fail("bad character in group name '" + to_utf8(name) + "'");
        } else if (accept(U'=')) {
          Text ref = read_until(U')', "group name");
          if (!isidentifier(ref)) fail("bad character in group name '" + to_utf8(ref) + "'");
          auto it = names_.find(ref);
          if (it == names_.end()) fail("unknown group name '" + to_utf8(ref) + "'");
          // A named back reference is written by number, because named groups are emitted as plain
          // numbered ones.
          emit_backref(it->second, flags);
          return Last::Item;
        } else {
          fail("unknown extension ?P" + to_utf8(Text(1, peek())));
        }
      } else if (c == U':') {
        capture = false;
        open = U"(?:";
      } else if (c == U'#') {
        while (!at_end() && src_[pos_] != U')') ++pos_;
        if (!accept(U')')) fail("missing ), unterminated comment");
        was_global = true;  // adds nothing; what came before stays repeatable
        return Last::Nothing;
      } else if (c == U'=' || c == U'!' || c == U'<') {
        if (c == U'<') {
          char32_t d = next_or_fail("unexpected end of pattern");
          if (d != U'=' && d != U'!') fail("unknown extension ?<" + to_utf8(Text(1, d)));
          open = d == U'=' ? U"(?<=" : U"(?<!";
        } else {
          open = c == U'=' ? U"(?=" : U"(?!";
        }
        out_ += open;
        // Lookarounds take no group number themselves, but capturing groups inside them are
        // counted as usual.
        parse_alternation(inner, false);
        close_paren();
        return Last::Item;
      } else if (c == U'(') {
        parse_conditional(flags);
        return Last::Item;
      } else if (c == U'>') {
        capture = false;
        open = U"(?>";
      } else if (c == U'-' || is_flag_letter(c)) {
        auto scoped = parse_flags(c);
        if (!scoped) {
          if (!may_set_global) fail("global flags not at the start of the expression");
          // Stored in both places: flags_ collects the pattern-wide set for the compatibility
          // check, and flags governs the sequence being read. The check runs on the union, so an
          // inline (?a) conflicts with a UNICODE flag passed by the caller.
          flags_.bits |= global_flags_;
          flags.bits |= global_flags_;
          check_type_flags(flags_.bits);
          was_global = true;
          return Last::Nothing;
        }
        inner.bits = (inner.bits | scoped->first) & ~scoped->second;
        if (scoped->first & kReAscii) inner.bits &= ~kReUnicode;
        capture = false;
        open = U"(?:";
      } else {
        fail("unknown extension ?" + to_utf8(Text(1, c)));
      }
    }
    if (capture) {
      // The number is taken at the opening parenthesis, before the body is read, so in ((a)b) the
      // outer group is 1 and the inner 2. groups_ and closed_ must grow together, since closed_ is
      // indexed by group number.
      ++groups_;
      closed_.push_back(false);
      if (!name.empty()) {
        if (names_.count(name)) fail("redefinition of group name '" + to_utf8(name) + "'");
        names_[name] = groups_;
      }
    }
    // Remembered here because nested groups raise groups_ while the body is parsed; 0 marks a
    // group that does not capture.
    int group = capture ? groups_ : 0;
    out_ += open;
    parse_alternation(inner, false);
    close_paren();
    // Only after its closing parenthesis may a group be the target of a back reference.
    if (group) closed_[static_cast<std::size_t>(group)] = true;
    return Last::Item;
  }

  void close_paren() {
    if (!accept(U')')) fail("missing ), unterminated subpattern");
    out_ += U')';
  }

  // Carries the flags out of parse_flags; meaningful only right after it has returned nullopt.
  int global_flags_ = 0;
  static bool is_flag_letter(char32_t c) {
    return c == U'i' || c == U'L' || c == U'm' || c == U's' || c == U'x' || c == U'a' || c == U'u';
  }
  static int flag_bit(char32_t c) {
    switch (c) {
      case U'i': return RE_IGNORECASE;
      case U'L': return kReLocale;
      case U'm': return RE_MULTILINE;
      case U's': return RE_DOTALL;
      case U'x': return RE_VERBOSE;
      case U'a': return kReAscii;
      default: return kReUnicode;
    }
  }

  // (?aiLmsux) sets global flags (returns nullopt, bits in global_flags_);
  // (?aiLmsux-imsx:...) returns the flags it adds and removes.
  std::optional<std::pair<int, int>> parse_flags(char32_t c) {
    int add = 0, del = 0;
    if (c != U'-') {
      for (;;) {
        if (c == U'L') fail("bad inline flags: cannot use 'L' flag with a str pattern");
        add |= flag_bit(c);
        if ((add & kReAscii) && (add & kReUnicode)) fail("bad inline flags: flags 'a', 'u' and 'L' are incompatible");
        c = next_or_fail("missing -, : or )");
        if (c == U')' || c == U'-' || c == U':') break;
        if (!is_flag_letter(c)) fail(is_ascii_letter(c) ? "unknown flag" : "missing -, : or )");
      }
    }
    if (c == U')') {
      global_flags_ = add;
      return std::nullopt;
    }
    if (c == U'-') {
      c = next_or_fail("missing flag");
      // Tested before the loop so that a minus with no flag after it, as in (?i-:a), is an error.
      if (!is_flag_letter(c)) fail(is_ascii_letter(c) ? "unknown flag" : "missing flag");
      for (;;) {
        if (c == U'a' || c == U'u' || c == U'L') fail("bad inline flags: cannot turn off flags 'a', 'u' and 'L'");
        del |= flag_bit(c);
        c = next_or_fail("missing :");
        if (c == U':') break;
        if (!is_flag_letter(c)) fail(is_ascii_letter(c) ? "unknown flag" : "missing :");
      }
    }
    if (add & del) fail("bad inline flags: flag turned on and off");
    return std::make_pair(add, del);
  }

  // Writes (?(N)yes|no), with a name resolved to its number because no names survive in the
  // output.
  void parse_conditional(Flags& flags) {
    Text cond = read_until(U')', "group name");
    int group = 0;
    if (isidentifier(cond)) {
      auto it = names_.find(cond);
      if (it == names_.end()) fail("unknown group name '" + to_utf8(cond) + "'");
      group = it->second;
    } else {
      auto n = to_int(cond);
      if (!n || *n < 0) fail("bad character in group name '" + to_utf8(cond) + "'");
      if (*n == 0) fail("bad group number");
      if (*n > groups_) fail("invalid group reference " + std::to_string(*n));
      group = static_cast<int>(*n);
    }
    std::string head = "(?(" + std::to_string(group) + ")";
    out_.append(head.begin(), head.end());
    Flags inner = flags;
    // Each branch is read as a sequence and not as an alternation, because here the | separates
    // the yes part from the no part. With one branch the no part is simply left out; a third is
    // refused.
    parse_sequence(inner, false);
    if (accept(U'|')) {
      out_ += U'|';
      parse_sequence(inner, false);
      if (peek() == U'|') fail("conditional backref with more than two branches");
    }
    close_paren();
  }

  void emit_backref(int group, const Flags& flags) {
    // This bound must be tested before closed_ is indexed.
    if (group > groups_) fail("invalid group reference " + std::to_string(group));
    // Rejects a reference from inside the group itself, as in (a\1).
    if (!closed_[static_cast<std::size_t>(group)]) fail("cannot refer to an open group");
    // The braces keep a following digit out of the number: group 1 followed by a literal 0 gives
    // \g{1}0, not a reference to group 10.
    std::string ref = "\\g{" + std::to_string(group) + "}";
    // re compares a back reference by simple lower case under IGNORECASE;
    // PCRE2's caseless comparison is the nearest it offers.
    if (flags.bits & RE_IGNORECASE) ref = "(?i:" + ref + ")";
    out_.append(ref.begin(), ref.end());
  }

  // ---- escapes ------------------------------------------------------------

  char32_t read_hex(int digits, const std::string& escape) {
    unsigned long v = 0;
    for (int i = 0; i < digits; ++i) {
      if (!is_hex_digit(peek())) fail("incomplete escape " + escape);
      v = v * 16 + hex_value(src_[pos_++]);
    }
    if (v > kMaxCodePoint) fail("bad escape " + escape);
    return static_cast<char32_t>(v);
  }

  // \x \u \U and the one-letter escapes that stand for a code point.
  std::optional<char32_t> code_point_escape(char32_t c, bool in_class) {
    switch (c) {
      case U'a': return 0x07;
      case U'f': return 0x0C;
      case U'n': return U'\n';
      case U'r': return U'\r';
      case U't': return U'\t';
      case U'v': return 0x0B;
      case U'\\': return U'\\';
      case U'x': return read_hex(2, "\\x");
      case U'u': return read_hex(4, "\\u");
      case U'U': return read_hex(8, "\\U");
      // Backspace inside a class only; outside one, parse_escape has already taken \b as a word
      // boundary.
      case U'b':
        if (in_class) return 0x08;
        return std::nullopt;
      case U'N': fail("\\N{...} escapes are not supported");
      default: return std::nullopt;
    }
  }

  static std::optional<Category> category_escape(char32_t c) {
    switch (c) {
      case U'd': return Category::Digit;
      case U'D': return Category::NotDigit;
      case U'w': return Category::Word;
      case U'W': return Category::NotWord;
      case U's': return Category::Space;
      case U'S': return Category::NotSpace;
      default: return std::nullopt;
    }
  }

  Last parse_escape(const Flags& flags) {
    char32_t c = next_or_fail("bad escape (end of pattern)");
    CaseRules rules = flags.case_rules();
    if (auto cat = category_escape(c)) {
      out_ += emit_category(*cat, rules);
      return Last::Item;
    }
    bool ascii = rules.ascii;
    // The boundaries below are built from this class so that they use Python's idea of a word
    // character under the flags in force, not PCRE2's.
    std::u32string word = word_class(ascii);
    switch (c) {
      case U'A': out_ += U"\\A"; return Last::Anchor;
      case U'Z': out_ += U"\\z"; return Last::Anchor;
      case U'b':
        // One side must be a word character and the other not. The negative lookarounds also hold
        // at the ends of the subject, so in "ab" this matches at offsets 0 and 2.
        out_ += U"(?:(?<=" + word + U")(?!" + word + U")|(?<!" + word + U")(?=" + word + U"))";
        return Last::Anchor;
      case U'B':
        // re's \B never matches in an empty string.
        out_ += U"(?!\\A\\z)(?:(?<=" + word + U")(?=" + word + U")|(?<!" + word + U")(?!" + word + U"))";
        return Last::Anchor;
      default: break;
    }
    if (auto cp = code_point_escape(c, false)) {
      out_ += emit_literal(*cp, false, rules);
      return Last::Item;
    }
    if (c == U'0') {
      unsigned v = 0;
      for (int i = 0; i < 2 && is_oct_digit(peek()); ++i) v = v * 8 + (src_[pos_++] - U'0');
      out_ += emit_literal(v, false, rules);
      return Last::Item;
    }
    // The digit is 1 to 9 here, since \0 has been handled above, so no reference to group 0 can
    // arise.
    if (is_ascii_digit(c)) return parse_number_escape(c, flags);
    if (is_ascii_letter(c)) fail("bad escape \\" + to_utf8(Text(1, c)));
    out_ += emit_literal(c, false, rules);
    return Last::Item;
  }

  // \1..\99 is a group reference; three octal digits are a code point.
  Last parse_number_escape(char32_t c, const Flags& flags) {
    Text digits(1, c);
    // Looks at up to three digits: \101 is octal 65, the letter A; \18 is group 18 because 8 is
    // not octal; \400 is 256 and is refused.
    if (is_ascii_digit(peek())) {
      digits += src_[pos_++];
      if (is_oct_digit(digits[0]) && is_oct_digit(digits[1]) && is_oct_digit(peek())) {
        digits += src_[pos_++];
        unsigned v = 0;
        for (char32_t d : digits) v = v * 8 + (d - U'0');
        if (v > 0377) fail("octal escape value \\" + to_utf8(digits) + " outside of range 0-0o377");
        out_ += emit_literal(v, false, flags.case_rules());
        return Last::Item;
      }
    }
    // At most two digits are left at this point, so the number is no greater than 99.
    emit_backref(static_cast<int>(*to_int(digits)), flags);
    return Last::Item;
  }

  // ---- classes ------------------------------------------------------------

  // One member of a class: a code point or a category.
  struct Member {
    bool is_category = false;
    char32_t cp = 0;
    Category cat = Category::Digit;
  };

  // Takes a character already consumed and reads the rest of its escape. A class has no back
  // references, so \1 is the code point 1 and \8 is an error; one to three octal digits are
  // accepted.
  Member class_member(char32_t c) {
    if (c != U'\\') return {false, c, Category::Digit};
    char32_t e = next_or_fail("bad escape (end of pattern)");
    if (auto cat = category_escape(e)) return {true, 0, *cat};
    if (auto cp = code_point_escape(e, true)) return {false, *cp, Category::Digit};
    if (is_oct_digit(e)) {
      unsigned v = e - U'0';
      for (int i = 0; i < 2 && is_oct_digit(peek()); ++i) v = v * 8 + (src_[pos_++] - U'0');
      if (v > 0377) fail("octal escape value outside of range 0-0o377");
      return {false, static_cast<char32_t>(v), Category::Digit};
    }
    if (is_ascii_digit(e) || is_ascii_letter(e)) fail("bad escape \\" + to_utf8(Text(1, e)));
    return {false, e, Category::Digit};
  }

  void parse_class(const Flags& flags) {
    // The caller has consumed the bracket, so this is its position, kept so that an unterminated
    // class is reported where it starts.
    std::size_t here = pos_ - 1;
    bool negate = accept(U'^');
    std::vector<ClassItem> items;
    for (;;) {
      if (at_end()) {
        pos_ = here;
        fail("unterminated character set");
      }
      char32_t c = src_[pos_++];
      // A closing bracket that comes first is a literal, so []a] holds two characters; this also
      // means that the item list is never empty when the loop ends.
      if (c == U']' && !items.empty()) break;
      Member first = class_member(c);
      if (accept(U'-')) {
        if (at_end()) {
          pos_ = here;
          fail("unterminated character set");
        }
        char32_t d = src_[pos_++];
        // A minus just before the closing bracket is a literal, so [a-] holds a and the minus.
        if (d == U']') {
          push_unique(items, first);
          push_unique(items, Member{false, U'-', Category::Digit});
          break;
        }
        Member second = class_member(d);
        // Neither end may be a category and the order must not be reversed: [\d-x] and [z-a] fail,
        // while [a-a] passes and is kept as a range.
        if (first.is_category || second.is_category || second.cp < first.cp) fail("bad character range");
        push_unique(items, ClassItem{ClassItem::Range, first.cp, second.cp, Category::Digit});
        continue;
      }
      push_unique(items, first);
    }
    CaseRules rules = flags.case_rules();
    // Tested after duplicates are dropped, so [aa] and [.] are both written as a single literal.
    if (items.size() == 1 && items[0].kind == ClassItem::Literal) {
      out_ += emit_literal(items[0].lo, negate, rules);
    } else {
      out_ += emit_class(items, negate, rules);
    }
  }

  static void push_unique(std::vector<ClassItem>& items, const Member& m) {
    if (m.is_category) {
      push_unique(items, ClassItem{ClassItem::Cat, 0, 0, m.cat});
    } else {
      push_unique(items, ClassItem{ClassItem::Literal, m.cp, m.cp, Category::Digit});
    }
  }
  // Keeps the first occurrence and the order of the items. The category has to be compared too,
  // because all category items have lo and hi equal to 0.
  static void push_unique(std::vector<ClassItem>& items, const ClassItem& item) {
    for (const ClassItem& e : items)
      if (e.kind == item.kind && e.lo == item.lo && e.hi == item.hi && e.cat == item.cat) return;
    items.push_back(item);
  }
};

}  // namespace

// Each call builds a fresh Translator, so no state passes from one pattern to the next; a
// malformed pattern leaves as std::invalid_argument.
Translation translate_python_pattern(TextView pattern, int flags) {
  return Translator(pattern, flags).run();
}

}  // namespace kx::py::detail
