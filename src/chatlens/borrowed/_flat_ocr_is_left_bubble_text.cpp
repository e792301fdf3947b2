/*
 * Tests whether a line starts just below the nickname and near its left edge.
 */
#include "chatlens/borrowed/_flat_ocr_is_left_bubble_text.hpp"

#include "chatlens/setup/tuning.hpp"

namespace kx::chatlens {

bool flat_ocr_is_left_bubble_text(const OcrBox& b, const std::optional<OcrBox>& sender_box) {
  if (!sender_box) return false;
  const double gap = b.y1 - sender_box->y2;
  if (gap < 0 || gap >= k::FLAT_OCR_SENDER_TEXT_MAX_GAP) return false;
  const double dx = b.x1 - sender_box->x1;
  // A nickname 80 wide allows a start 28 to its left, one 120 wide only 8.
  const double lower = sender_box->x2 - sender_box->x1 <= 90.0 ? -28.0 : -8.0;
  return lower <= dx && dx <= k::FLAT_OCR_LEFT_BODY_X_OFF_MAX;
}

}  // namespace kx::chatlens
