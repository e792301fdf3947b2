/*
 * Texts under 12 characters never qualify and those of 20 or more always do; in between, an
 * address word or building number decides.
 */
#include "chatlens/borrowed/looks_like_address_or_long_body.hpp"

#include <algorithm>
#include <array>

#include "common/pysem/regex.hpp"

namespace kx::chatlens {

bool looks_like_address_or_long_body(py::TextView name) {
  static const std::array<py::TextView, 12> kAddressWords = {U"省", U"市", U"区", U"县", U"街道", U"路",
                                                             U"号", U"楼", U"座", U"园", U"公司", U"有限"};
  static const py::Regex kBuildingNumber(U"\\d+[栋号楼座]");
  const py::Text t = py::strip(name);
  if (t.size() < 12) return false;
  if (std::any_of(kAddressWords.begin(), kAddressWords.end(), [&](py::TextView w) { return py::contains(t, w); }))
    return true;
  // Of the pattern's units only 栋 is not already an address word, so "3栋" is what it adds.
  return kBuildingNumber.found_in(t) || t.size() >= 20;
}

}  // namespace kx::chatlens
