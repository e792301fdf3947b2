/*
 * Orders rect lists by position and reduces them to their outermost rects, with the caller's test
 * deciding what counts as inside.
 */
#include "chatlens/bubbles/rect_lists.hpp"

#include <algorithm>

namespace kx::chatlens {

void sort_rects_by_position(std::vector<IRect>& rects) {
  std::stable_sort(rects.begin(), rects.end(), [](const IRect& a, const IRect& b) {
    return a.y1 != b.y1 ? a.y1 < b.y1 : a.x1 < b.x1;
  });
}

std::vector<IRect> outermost_rects(const std::vector<IRect>& rects, const RectInside& inside) {
  std::vector<IRect> kept;
  for (const IRect& r : rects) {
    // Checking this first means that of two equal rects the earlier one stays.
    if (std::any_of(kept.begin(), kept.end(), [&](const IRect& k) { return inside(r, k); })) continue;
    std::erase_if(kept, [&](const IRect& k) { return inside(k, r); });
    kept.push_back(r);
  }
  return kept;
}

}  // namespace kx::chatlens
