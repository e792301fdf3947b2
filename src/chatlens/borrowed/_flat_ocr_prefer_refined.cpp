/*
 * Prefers the new reading when it gains an "@" or enough extra text; an empty or equal reading
 * never wins.
 */
#include "chatlens/borrowed/_flat_ocr_prefer_refined.hpp"

#include "chatlens/borrowed/_fix_at_mention_ocr_order.hpp"

namespace kx::chatlens {

bool flat_ocr_prefer_refined(py::TextView orig, py::TextView refined) {
  const py::Text o = py::strip(orig);
  const py::Text r = fix_at_mention_ocr_order(refined);
  if (r.empty() || r == o) return false;
  const bool r_at = r[0] == U'@';
  // "@Amy" against "Amy" adds only the sign, so the original stays; this must come before the rule
  // that rewards a leading "@".
  if (r_at && py::strip(py::slice_from(r, 1)) == o) return false;
  const bool o_at = !o.empty() && o[0] == U'@';
  if (r_at && !o_at) return true;
  if (py::contains(r, U"@") && !py::contains(o, U"@") && py::lstrip(r, U"@") != o) return true;
  if (o.size() <= 2 && r.size() > o.size() && r != U"@" + o) return true;
  return r.size() >= o.size() + 2;
}

}  // namespace kx::chatlens
