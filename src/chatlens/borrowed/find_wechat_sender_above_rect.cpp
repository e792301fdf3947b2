/*
 * Scans the OCR boxes near the top edge of a bubble for nickname lines and returns the lowest one,
 * normalized, or an empty text.
 */
#include "chatlens/borrowed/find_wechat_sender_above_rect.hpp"

#include "chatlens/senders/classify.hpp"
#include "chatlens/senders/name_forms.hpp"

namespace kx::chatlens {

Text find_wechat_sender_above_rect(const Boxes& boxes, IRect rect, int img_w) {
  Text best;
  double best_bottom = -1.0;
  for (const OcrBox& b : boxes) {
    // The line's bottom may lie from 58 rows above the bubble's top to 6 rows below it.
    if (b.y2 > rect.y1 + 6 || b.y2 < rect.y1 - 58) continue;
    if (b.x2 < rect.x1 - 24 || b.x1 > rect.x2 + 36) continue;
    if (img_w > 0 && b.cx() >= 0.46 * img_w) continue;
    const Text t = py::strip(b.text);
    if (!is_wechat_at_sender_name(t) && !is_wechat_at_sender_ocr_line(t)) continue;
    // The lowest line is the nearest to the bubble; on equal bottoms the later box wins.
    if (b.y2 >= best_bottom) {
      best_bottom = b.y2;
      best = normalize_wechat_at_sender_text(t);
    }
  }
  return best;
}

}  // namespace kx::chatlens
