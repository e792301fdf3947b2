/*
 * Clamps each side before multiplying, so two inverted sides cannot give a positive area.
 */
#include "chatlens/borrowed/bbox_area.hpp"

#include <algorithm>

namespace kx::chatlens {

int bbox_area(IRect rect) { return std::max(rect.x2 - rect.x1, 0) * std::max(rect.y2 - rect.y1, 0); }

}  // namespace kx::chatlens
