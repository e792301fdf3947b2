/*
 * Implements the small character scans and white-space rewrites the text rules build on, plus
 * lookups on a `PseudoItem`'s kind and sender; nothing here keeps state or changes its arguments.
 */
#include "chatlens/text/text_forms.hpp"

namespace kx::chatlens {

bool has_cjk(TextView s) {
  for (char32_t c : s)
    if (is_cjk(c)) return true;
  return false;
}

long count_cjk(TextView s) {
  long n = 0;
  for (char32_t c : s)
    if (is_cjk(c)) ++n;
  return n;
}

// Splitting on white space yields no empty pieces, so a blank text gives "".
Text collapse_ws(TextView s) { return py::join(U" ", py::split(s)); }

Text remove_ws(TextView s) {
  Text out;
  out.reserve(s.size());
  for (char32_t c : s)
    if (!py::is_space(c)) out.push_back(c);
  return out;
}

Text extras_sender(const PseudoItem& it) { return py::strip(it.extras.get_text("sender")); }

Text with_trailing_blank(TextView name) {
  Text out(name);
  if (!out.empty() && out.back() != U' ') out.push_back(U' ');
  return out;
}

// An empty list gives false, but an empty word occurs in every text.
bool contains_any(TextView s, const std::vector<Text>& words) {
  for (const auto& w : words)
    if (s.find(w) != TextView::npos) return true;
  return false;
}

bool kind_is_any(const PseudoItem& it, std::initializer_list<TextView> kinds) {
  for (TextView k : kinds)
    if (it.kind == k) return true;
  return false;
}

}  // namespace kx::chatlens
