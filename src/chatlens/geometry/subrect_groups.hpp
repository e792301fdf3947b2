// Image-like sub-rects chained into vertical groups: two or more groups tall
// enough mean separate regions stacked one above the other.
#pragma once

#include <vector>

#include "common/geom.hpp"

namespace kx::chatlens {

// The bounding rects of the groups at least `min_h` high, top to bottom,
// when there are two or more of them; otherwise empty.  A sub-rect joins the
// group of the one added before it when it starts at most `y_gap` below it.
std::vector<IRect> group_image_like_subrects(const std::vector<IRect>& inner, int y_gap = 28, int min_h = 80);

}  // namespace kx::chatlens
