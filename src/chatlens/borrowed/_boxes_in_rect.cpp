/*
 * Picks the boxes on a rect, judging rows by a box's centre but columns by its extent.
 */
#include "chatlens/borrowed/_boxes_in_rect.hpp"

namespace kx::chatlens {

Boxes boxes_in_rect(const Boxes& boxes, IRect rect, int y_pad, int x_pad) {
  Boxes out;
  for (const auto& b : boxes) {
    // For rect rows 100 to 140 and a pad of 6, centres from 94 to 146 stay.
    if (b.cy() < rect.y1 - y_pad || b.cy() > rect.y2 + y_pad) continue;
    if (b.x2 < rect.x1 - x_pad || b.x1 > rect.x2 + x_pad) continue;
    out.push_back(b);
  }
  return out;
}

}  // namespace kx::chatlens
