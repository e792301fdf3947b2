/*
 * Narrows the address-or-long-body test to texts that seem to stop early: marks of a complete
 * address rule a text out first, then its ending or length decides.
 */
#include "chatlens/borrowed/looks_like_incomplete_address.hpp"

#include <algorithm>
#include <array>

#include "chatlens/merge/wrapped_text.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {

bool looks_like_incomplete_address(py::TextView name) {
  static const py::Regex kCompleteMarks(U"(公司|有限|\\d{11}|Jorn\\s*\\d{7})");
  static const py::Regex kBlockMarks(U"座\\d|A座");
  static const std::array<py::TextView, 7> kOpenEndings = {U"号楼", U"栋", U"号", U"园", U"街道", U"路", U"层"};
  const py::Text t = py::strip(name);
  if (t.empty() || !looks_like_address_or_long_body(t)) return false;
  if (kCompleteMarks.found_in(t) || kBlockMarks.found_in(t)) return false;
  // With 12 or 13 characters, one of these endings is required; from 14 on, a text without
  // complete marks counts as cut short anyway.
  if (std::any_of(kOpenEndings.begin(), kOpenEndings.end(), [&](py::TextView e) { return py::endswith(t, e); }))
    return true;
  return t.size() >= 14 && !py::contains(t, U"公司");
}

}  // namespace kx::chatlens
