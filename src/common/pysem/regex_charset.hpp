// Character sets of Python's re, and their translation to PCRE2 syntax.
// Internal to the regex translation.
//
// A set is kept as Python's compiler sees it (literals, ranges, the \d \w \s
// categories, negation) so that IGNORECASE can be applied with the re
// module's own rules: a code point matches when its simple lower-case form
// is in the case-folded set (plus the re module's extra case equivalences
// and its special handling of astral code points).  The result is emitted
// as one PCRE2 atom of explicit code points and Unicode properties, so
// PCRE2's own case folding is never used.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/pysem/text.hpp"

namespace kx::py::detail {

// Sorted, disjoint, inclusive code-point ranges.
class CodePointSet {
 public:
  void add(char32_t lo, char32_t hi);
  void add(char32_t c) { add(c, c); }
  void add(const CodePointSet& other);
  void remove(char32_t c);
  bool contains(char32_t c) const;
  bool empty() const { return ranges_.empty(); }
  bool intersects(char32_t lo, char32_t hi) const;
  CodePointSet complement() const;
  const std::vector<std::pair<char32_t, char32_t>>& ranges() const { return ranges_; }

 private:
  std::vector<std::pair<char32_t, char32_t>> ranges_;
};

enum class Category { Digit, NotDigit, Word, NotWord, Space, NotSpace };

// One parsed class item, in Python's terms.
struct ClassItem {
  enum Kind { Literal, Range, Cat } kind;
  char32_t lo = 0, hi = 0;
  Category cat = Category::Digit;
};

struct CaseRules {
  bool ascii = false;       // the ASCII flag: \w, \d, \s and case are ASCII-only
  bool ignorecase = false;  // IGNORECASE in force
};

// "[...]" or "[^...]" (the items after uniqueness, as Python's parser keeps them).
std::u32string emit_class(const std::vector<ClassItem>& items, bool negate, const CaseRules& rules);
// One literal code point (or, with negate, any code point but it).
std::u32string emit_literal(char32_t c, bool negate, const CaseRules& rules);
// \d \D \w \W \s \S outside a class.
std::u32string emit_category(Category cat, const CaseRules& rules);
// Python's \w as one PCRE2 class, for \b and \B.
std::u32string word_class(bool ascii);

// The pattern spelling of one code point (plain for ASCII letters and
// digits, \x{...} otherwise, so that no PCRE2 metacharacter slips through).
void append_code_point(std::u32string& out, char32_t c);

}  // namespace kx::py::detail
