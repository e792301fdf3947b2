/*
 * Measures height against a fixed minimum, then against the nickname's height; an inverted or flat
 * box counts as tiny.
 */
#include "chatlens/borrowed/_flat_ocr_is_tiny_body_box.hpp"

#include "chatlens/setup/tuning.hpp"

namespace kx::chatlens {

bool flat_ocr_is_tiny_body_box(const OcrBox& b, const std::optional<OcrBox>& sender_box) {
  const double h = b.y2 - b.y1 > 0 ? b.y2 - b.y1 : 0.0;
  if (h <= 0 || h < k::FLAT_OCR_TINY_TEXT_HEIGHT) return true;
  if (!sender_box) return false;
  const double sh = sender_box->y2 - sender_box->y1 > 0 ? sender_box->y2 - sender_box->y1 : 0.0;
  // A nickname lower than 14 is not used as a yardstick.
  return sh >= 14.0 && h < sh * k::FLAT_OCR_TINY_VS_SENDER_RATIO;
}

}  // namespace kx::chatlens
