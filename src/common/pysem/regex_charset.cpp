/*
 * Turns Python character classes, single literals and categories into PCRE2 pattern text that
 * matches the same code points, with ignorecase worked out here and spelled out in the text. Items
 * are first folded into a FoldedSet of code points and Unicode properties. Under ignorecase, the
 * code points with a different lower-case form are then tested against that set, and those whose
 * result differs are added to or excluded from the emitted atom. CodePointSet carries the data
 * between these steps as sorted ranges that neither overlap nor touch, an order that its lookup
 * and complement depend on.
 */
#include "common/pysem/regex_charset.hpp"

#include <algorithm>

#include "common/pysem/unicode_tables.hpp"

namespace kx::py::detail {

namespace {

constexpr char32_t kMaxCodePoint = 0x10FFFF;
constexpr char32_t kBmpEnd = 0xFFFF;  // re folds class members through a 64K-entry map

// ---- The re module's case rules ------------------------------------------

bool ascii_upper_letter(char32_t c) { return c >= U'A' && c <= U'Z'; }
bool ascii_letter(char32_t c) { return ascii_upper_letter(c) || (c >= U'a' && c <= U'z'); }

char32_t re_lower(char32_t c, bool ascii) {
  if (ascii) return ascii_upper_letter(c) ? c + 32 : c;
  return tables::map_pair(tables::sre_lower(), c);
}

bool re_cased(char32_t c, bool ascii) {
  return ascii ? ascii_letter(c) : tables::in_ranges(tables::sre_cased_ranges(), c);
}

bool range_has_cased(char32_t lo, char32_t hi, bool ascii) {
  // True when the range overlaps A..z, except when it lies wholly in the gap between Z and a: the
  // range from '[' to '`' holds no letter.
  if (ascii) return lo <= U'z' && hi >= U'A' && !(hi < U'a' && lo > U'Z');
  for (const auto& r : tables::sre_cased_ranges())
    if (r.lo <= hi && lo <= r.hi) return true;
  return false;
}

using CasePairs = std::vector<std::pair<char32_t, char32_t>>;

// Code points whose lower-case form differs, with that form, sorted.
const CasePairs& changing_code_points(bool ascii) {
  // Built once on first use. fold_bmp_range searches these lists with lower_bound, so they must
  // stay sorted by their first member.
  static const CasePairs ascii_pairs = [] {
    CasePairs out;
    for (char32_t c = U'A'; c <= U'Z'; ++c) out.emplace_back(c, c + 32);
    return out;
  }();
  static const CasePairs unicode_pairs = [] {
    CasePairs out;
    for (const auto& p : tables::sre_lower()) out.emplace_back(p.from, p.to);
    return out;
  }();
  return ascii ? ascii_pairs : unicode_pairs;
}

// Adds the further code points that the tables list as equal to this lower-case form. ASCII mode
// has none, and zero entries in the list are skipped.
void add_extra_cases(CodePointSet& set, char32_t lower, bool ascii) {
  if (ascii) return;
  if (const tables::ExtraCase* e = tables::find_extra_case(lower))
    for (char32_t o : e->others)
      if (o) set.add(o);
}

// ---- Categories ------------------------------------------------------------

CodePointSet explicit_category(Category cat, bool ascii) {
  CodePointSet s;
  switch (cat) {
    case Category::Space:
    case Category::NotSpace:
      if (ascii) {
        s.add(U'\t', U'\r');
        s.add(U' ');
      } else {
        for (const auto& r : tables::space_ranges()) s.add(r.lo, r.hi);
      }
      break;
    case Category::Digit:
    case Category::NotDigit:
      // Plain ASCII digits and letters are enough for Digit and Word: add_category sends those
      // categories here in ASCII mode alone and keeps them as properties otherwise.
      s.add(U'0', U'9');
      break;
    case Category::Word:
    case Category::NotWord:
      s.add(U'0', U'9');
      s.add(U'A', U'Z');
      s.add(U'a', U'z');
      s.add(U'_');
      break;
  }
  // The switch fills in the positive set for both forms, so a negated category is its complement
  // over all code points.
  bool negative = cat == Category::NotSpace || cat == Category::NotDigit || cat == Category::NotWord;
  return negative ? s.complement() : s;
}

bool category_matches(Category cat, char32_t c, bool ascii) {
  // In ASCII mode a code point from 0x80 up belongs to no positive category, and so to all the
  // negated ones.
  bool ascii_ok = !ascii || c < 0x80;
  switch (cat) {
    case Category::Digit: return ascii_ok && is_decimal(c);
    case Category::NotDigit: return !(ascii_ok && is_decimal(c));
    case Category::Word: return ascii_ok && (is_alnum(c) || c == U'_');
    case Category::NotWord: return !(ascii_ok && (is_alnum(c) || c == U'_'));
    case Category::Space: return ascii_ok && is_space(c);
    case Category::NotSpace: return !(ascii_ok && is_space(c));
  }
  return false;
}

// Python's set with its members already folded: explicit code points,
// categories kept as Unicode properties, and the negation.
struct FoldedSet {
  CodePointSet points;
  std::vector<Category> props;  // Digit, NotDigit, Word, NotWord (Unicode only)
  bool negate = false;
  // Set when some member calls for comparison by lower case. While it is false, emit_with_case
  // leaves the set as it is, even under ignorecase.
  bool hascased = false;
  bool ascii = false;

  bool contains(char32_t c) const {
    // Negation is applied last, so the answer is for the class as written, not for its list of
    // members.
    bool hit = points.contains(c) ||
               std::any_of(props.begin(), props.end(), [&](Category k) { return category_matches(k, c, ascii); });
    return hit != negate;
  }
};

void add_category(FoldedSet& f, Category cat) {
  if (!f.ascii && cat != Category::Space && cat != Category::NotSpace) {
    f.props.push_back(cat);
  } else {
    // Space has to become code points in Unicode mode too, because append_props writes nothing for
    // it and a Space property would be lost.
    f.points.add(explicit_category(cat, f.ascii));
  }
}

// The lower-case images of [lo, hi] (all in the BMP), with extra cases.
CodePointSet fold_bmp_range(char32_t lo, char32_t hi, bool ascii) {
  CodePointSet folded;
  folded.add(lo, hi);
  const CasePairs& changing = changing_code_points(ascii);
  // Zero as second member sorts before any real pair with the same first member, so an entry for
  // lo itself is included.
  auto first = std::lower_bound(changing.begin(), changing.end(), std::make_pair(lo, char32_t{0}));
  // Images are held back until the loop ends, since one added early could be removed again by a
  // later step. For X..c, the loop takes out X, Y and Z, and then x, y and z join what is left,
  // from '[' to c.
  std::vector<char32_t> images;
  for (auto it = first; it != changing.end() && it->first <= hi; ++it) {
    folded.remove(it->first);
    images.push_back(it->second);
  }
  for (char32_t c : images) folded.add(c);
  if (!ascii)
    for (const auto& e : tables::sre_extra_cases())
      if (folded.contains(e.lower)) add_extra_cases(folded, e.lower, ascii);
  return folded;
}

void add_astral_uppers_in(CodePointSet& set, char32_t lo, char32_t hi, bool ascii) {
  if (ascii) return;
  // Adds the code points whose upper case lies in the range, going from the table's target back to
  // its source.
  for (const auto& p : tables::sre_upper_astral())
    if (p.to >= lo && p.to <= hi) set.add(p.from);
}

FoldedSet fold_items(const std::vector<ClassItem>& items, bool negate, const CaseRules& rules) {
  FoldedSet f;
  f.negate = negate;
  f.ascii = rules.ascii;
  for (const ClassItem& item : items) {
    if (item.kind == ClassItem::Cat) {
      add_category(f, item.cat);
    } else if (!rules.ignorecase) {
      f.points.add(item.lo, item.hi);
    } else if (item.kind == ClassItem::Literal) {
      char32_t lo = re_lower(item.lo, rules.ascii);
      if (lo > kBmpEnd) {  // astral: compared as it stands with the lowered subject
        f.points.add(item.lo);
        f.hascased = true;
      } else {
        // A BMP literal is stored in lower case alone, so K is kept as k; emit_with_case later
        // brings K back through its lower-case form.
        f.points.add(lo);
        add_extra_cases(f.points, lo, rules.ascii);
        f.hascased = f.hascased || re_cased(item.lo, rules.ascii);
      }
    } else {
      // A range crossing the end of the BMP is treated in two ways: for FF00 to 10010, the part up
      // to FFFF is folded, and the whole range is then added as it stands as well. A range that
      // starts above the BMP skips the folding.
      char32_t bmp_hi = std::min(item.hi, kBmpEnd);
      if (item.lo <= bmp_hi) f.points.add(fold_bmp_range(item.lo, bmp_hi, rules.ascii));
      if (item.hi > kBmpEnd) {  // matched on the lowered subject or its upper case
        f.points.add(item.lo, item.hi);
        add_astral_uppers_in(f.points, item.lo, item.hi, rules.ascii);
        f.hascased = true;
      } else if (range_has_cased(item.lo, item.hi, rules.ascii)) {
        f.hascased = true;
      }
    }
  }
  return f;
}

// ---- Emission ----------------------------------------------------------------

void append_ranges(std::u32string& out, const CodePointSet& set) {
  for (const auto& [lo, hi] : set.ranges()) {
    append_code_point(out, lo);
    if (hi != lo) {
      // Two neighbours are written side by side without a dash, so a..c and x..y come out as
      // a-cxy.
      if (hi != lo + 1) out += U'-';
      append_code_point(out, hi);
    }
  }
}

void append_props(std::u32string& out, const std::vector<Category>& props, bool& has_not_word) {
  for (Category k : props) {
    switch (k) {
      case Category::Digit: out += U"\\p{Nd}"; break;
      case Category::NotDigit: out += U"\\P{Nd}"; break;
      case Category::Word: out += U"\\p{Xan}_"; break;
      // "Not a letter, digit or underscore" is an intersection, which cannot be listed as one more
      // member of a bracket. It is reported to the caller, which builds an alternation or a
      // lookahead for it.
      case Category::NotWord: has_not_word = true; break;
      default: break;
    }
  }
}

std::size_t point_count(const CodePointSet& set) {
  std::size_t n = 0;
  for (const auto& [lo, hi] : set.ranges()) n += hi - lo + 1;
  return n;
}

// "[...]" of explicit code points and property items.  PCRE2 10.42 turns a
// class of exactly two code points that are each other's case partners into
// a caseless literal, which its JIT then fails to match for some astral
// scripts (Old Hungarian, Medefaidrin); the surrogate category, which no
// valid subject holds, keeps such a class a class.
std::u32string bracket(const CodePointSet& points, const std::u32string& props, bool negate) {
  std::u32string out = negate ? U"[^" : U"[";
  append_ranges(out, points);
  out += props;
  if (props.empty() && point_count(points) == 2) out += U"\\p{Cs}";
  return out + U"]";
}

// The folded set as one PCRE2 atom, with the code points that match by
// their lower-case form added and those that fail by it removed.
std::u32string emit_folded(const FoldedSet& f, const CodePointSet& adds, const CodePointSet& removes) {
  std::u32string props;
  bool has_not_word = false;
  append_props(props, f.props, has_not_word);
  const std::u32string not_word = U"[^\\p{Xan}_]";
  const std::u32string word = U"[\\p{Xan}_]";
  // With NotWord as the sole member the bracket would be "[]", which PCRE2 does not read as an
  // empty class, so the branches below use the word or non-word class alone.
  bool body_empty = f.points.empty() && props.empty();
  // The simple case: added code points can join the class itself. In a negated class they would be
  // excluded instead of matched, so they have to stay outside it.
  if (!f.negate && !has_not_word && removes.empty()) {
    CodePointSet all = f.points;
    all.add(adds);
    return bracket(all, props, false);
  }
  std::u32string atom;
  if (!f.negate) {
    // the class, or any character that \w does not match
    if (!has_not_word) {
      atom = bracket(f.points, props, false);
    } else {
      // For example, [\W,] becomes (?:[\x{2c}]|[^\p{Xan}_]).
      atom = body_empty ? not_word : U"(?:" + bracket(f.points, props, false) + U"|" + not_word + U")";
    }
  } else if (!has_not_word) {
    atom = bracket(f.points, props, true);
  } else {
    // neither a class member nor a non-word character: a word character outside the class
    atom = body_empty ? word : U"(?:(?!" + bracket(f.points, props, false) + U")" + word + U")";
  }
  if (adds.empty() && removes.empty()) return atom;
  std::u32string out = U"(?:";
  // The lookahead for removes guards the atom but not the adds branch before it. The two sets
  // cannot overlap, because emit_with_case puts a code point in one of them at most.
  if (!adds.empty()) out += bracket(adds, U"", false) + U"|";
  if (!removes.empty()) out += U"(?!" + bracket(removes, U"", false) + U")";
  return out + atom + U")";
}

std::u32string emit_with_case(const FoldedSet& f, const CaseRules& rules) {
  CodePointSet adds, removes;
  if (rules.ignorecase && f.hascased) {
    // A code point matches when its lower-case form is in the folded set.
    for (const auto& [c, lower] : changing_code_points(rules.ascii)) {
      bool by_lower = f.contains(lower), as_is = f.contains(c);
      if (by_lower && !as_is) adds.add(c);
      if (as_is && !by_lower) removes.add(c);
    }
  }
  return emit_folded(f, adds, removes);
}

}  // namespace

// ---- CodePointSet -------------------------------------------------------------

void CodePointSet::add(char32_t lo, char32_t hi) {
  // An empty range is ignored, so the ranges kept always have lo <= hi.
  if (lo > hi) return;
  std::vector<std::pair<char32_t, char32_t>> merged;
  merged.reserve(ranges_.size() + 1);
  bool placed = false;
  for (const auto& r : ranges_) {
    // The + 1 makes touching ranges merge too: adding d..f to a..c gives the single range a..f.
    if (r.second + 1 < lo) {
      merged.push_back(r);
    } else if (hi + 1 < r.first) {
      if (!placed) {
        merged.emplace_back(lo, hi);
        placed = true;
      }
      merged.push_back(r);
    } else {
      // The new range grows over each range it meets and is stored once a range beyond it turns
      // up, or after the loop if none does.
      lo = std::min(lo, r.first);
      hi = std::max(hi, r.second);
    }
  }
  if (!placed) merged.emplace_back(lo, hi);
  ranges_ = std::move(merged);
}

void CodePointSet::add(const CodePointSet& other) {
  // other must not be this same set, since each add replaces the vector being iterated.
  for (const auto& [lo, hi] : other.ranges_) add(lo, hi);
}

void CodePointSet::remove(char32_t c) {
  for (std::size_t i = 0; i < ranges_.size(); ++i) {
    // The bounds are copied, as the erase below would invalidate a reference. Both inserts go to
    // index i, the upper part first, so the lower part ends up before it: taking m out of a..z
    // leaves a..l and n..z.
    auto [lo, hi] = ranges_[i];
    if (c < lo || c > hi) continue;
    ranges_.erase(ranges_.begin() + static_cast<std::ptrdiff_t>(i));
    if (c < hi) ranges_.insert(ranges_.begin() + static_cast<std::ptrdiff_t>(i), {c + 1, hi});
    if (c > lo) ranges_.insert(ranges_.begin() + static_cast<std::ptrdiff_t>(i), {lo, c - 1});
    return;
  }
}

bool CodePointSet::contains(char32_t c) const {
  // Finds the first range that starts after c; the one before it is the only range that can hold
  // c.
  auto it = std::upper_bound(ranges_.begin(), ranges_.end(), c,
                             [](char32_t v, const auto& r) { return v < r.first; });
  return it != ranges_.begin() && c <= std::prev(it)->second;
}

bool CodePointSet::intersects(char32_t lo, char32_t hi) const {
  return std::any_of(ranges_.begin(), ranges_.end(), [&](const auto& r) { return r.first <= hi && lo <= r.second; });
}

CodePointSet CodePointSet::complement() const {
  CodePointSet out;
  char32_t next = 0;
  for (const auto& [lo, hi] : ranges_) {
    // The gaps come out in ascending order and never touch, so they are stored directly without
    // add. The digits 30..39 give 0..2f and 3a..10ffff.
    if (lo > next) out.ranges_.emplace_back(next, lo - 1);
    next = hi + 1;
  }
  // If the last range reaches the highest code point, next is one past it and there is no tail to
  // add.
  if (next <= kMaxCodePoint) out.ranges_.emplace_back(next, kMaxCodePoint);
  return out;
}

// ---- Public emitters ----------------------------------------------------------

void append_code_point(std::u32string& out, char32_t c) {
  // Everything but ASCII letters and digits is written in hex, so no character can act as syntax,
  // inside a class or outside: '-' becomes \x{2d}.
  if ((c >= U'0' && c <= U'9') || ascii_letter(c)) {
    out += c;
    return;
  }
  static constexpr char32_t kHex[] = U"0123456789abcdef";
  std::u32string hex;
  // The body runs at least once, so code point 0 gives \x{0} and not empty braces.
  do {
    hex.insert(hex.begin(), kHex[c & 0xF]);
    c >>= 4;
  } while (c);
  out += U"\\x{" + hex + U"}";
}

std::u32string emit_class(const std::vector<ClassItem>& items, bool negate, const CaseRules& rules) {
  return emit_with_case(fold_items(items, negate, rules), rules);
}

std::u32string emit_literal(char32_t c, bool negate, const CaseRules& rules) {
  // A character without case needs no folding and is written as itself or as a negated class of
  // one.
  if (!rules.ignorecase || !re_cased(c, rules.ascii)) {
    std::u32string out;
    if (!negate) {
      append_code_point(out, c);
      return out;
    }
    out = U"[^";
    append_code_point(out, c);
    return out + U"]";
  }
  FoldedSet f;
  f.ascii = rules.ascii;
  f.negate = negate;
  f.hascased = true;
  // The lower-case form is stored here even above the BMP, unlike in fold_items, which keeps such
  // a class member as written.
  char32_t lo = re_lower(c, rules.ascii);
  f.points.add(lo);
  add_extra_cases(f.points, lo, rules.ascii);
  return emit_with_case(f, rules);
}

std::u32string emit_category(Category cat, const CaseRules& rules) {
  CaseRules exact = rules;
  exact.ignorecase = false;  // \d, \w and \s ignore IGNORECASE
  return emit_class({ClassItem{ClassItem::Cat, 0, 0, cat}}, false, exact);
}

// Must name the same characters as emit_category gives for Word, which spells the ASCII underscore
// in hex but means the same set.
std::u32string word_class(bool ascii) { return ascii ? U"[0-9A-Za-z_]" : U"[\\p{Xan}_]"; }

}  // namespace kx::py::detail
