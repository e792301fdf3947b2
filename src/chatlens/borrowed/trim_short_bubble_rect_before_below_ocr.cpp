/*
 * Raises a bubble's bottom to 3 pixels above the topmost time or notice line in the left part of
 * the image.
 */
#include "chatlens/borrowed/trim_short_bubble_rect_before_below_ocr.hpp"

#include <algorithm>

#include "chatlens/layout/system_notice.hpp"
#include "chatlens/intake/text_tests.hpp"

namespace kx::chatlens {

IRect trim_short_bubble_rect_before_below_ocr(IRect rect, const Boxes& boxes, int img_w) {
  int bottom = rect.y2;
  for (const OcrBox& b : boxes) {
    const Text t = py::strip(b.text);
    // Lines starting up to 28 below the bottom get through, but std::min keeps the bubble from
    // growing.
    if (t.empty() || b.y1 <= rect.y1 + 6 || b.y1 >= rect.y2 + 28) continue;
    if (img_w > 0 && b.cx() >= 0.42 * img_w) continue;
    const bool notice = is_time_text(t) || is_system_text(t) ||
                        (t.size() >= 10 && (py::contains(t, U"邀请") || py::contains(t, U"加入了")));
    if (notice) bottom = std::min(bottom, static_cast<int>(b.y1) - 3);
  }
  // At 12 pixels or less the original rect is kept.
  if (bottom > rect.y1 + 12) return {rect.x1, rect.y1, rect.x2, bottom};
  return rect;
}

}  // namespace kx::chatlens
