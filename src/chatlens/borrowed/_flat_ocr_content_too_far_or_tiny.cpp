/*
 * Flags a stripped text of at most 12 characters that starts far right of the nickname; without a
 * nickname box there is nothing to measure from, so the answer is false.
 */
#include "chatlens/borrowed/_flat_ocr_content_too_far_or_tiny.hpp"

#include "chatlens/borrowed/_flat_ocr_is_left_bubble_text.hpp"
#include "chatlens/borrowed/_flat_ocr_is_line_continuation.hpp"
#include "chatlens/setup/tuning.hpp"

namespace kx::chatlens {

bool flat_ocr_content_too_far_or_tiny(const OcrBox& b, const std::optional<OcrBox>& sender_box,
                                      bool allow_continuation, py::TextView text,
                                      const std::optional<OcrBox>& prev_content_box) {
  if (!sender_box) return false;
  const Text t = !text.empty() ? Text(text) : b.text;
  if (flat_ocr_is_left_bubble_text(b, sender_box)) return false;
  // Continuations are excused before the offset test, so a short last line of a bubble is kept.
  if (allow_continuation && prev_content_box && flat_ocr_is_line_continuation(*prev_content_box, b)) return false;
  return b.x1 - sender_box->x1 >= k::FLAT_OCR_IMAGE_OCR_X_OFF && py::strip(t).size() <= 12;
}

}  // namespace kx::chatlens
