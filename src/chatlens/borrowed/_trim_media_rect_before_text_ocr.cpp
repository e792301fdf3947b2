/*
 * Looks for OCR lines in the lower part of a media rect that read as left-side message text, and
 * moves the rect's bottom above the highest of them.
 */
#include "chatlens/borrowed/_trim_media_rect_before_text_ocr.hpp"

#include <algorithm>
#include <cmath>

#include "chatlens/intake/text_tests.hpp"
#include "chatlens/layout/system_notice.hpp"
#include "chatlens/senders/classify.hpp"

namespace kx::chatlens {
namespace {

bool is_swallowed_text_line(const OcrBox& b, IRect rect, int h, int img_w) {
  const Text t = py::strip(b.text);
  if (t.size() < 3 || is_ocr_icon_noise(t)) return false;
  // Lines starting in the top 22% of the height, at most 44 rows, belong to the picture.
  if (b.y1 <= rect.y1 + std::min(static_cast<int>(h * 0.22), 44)) return false;
  if (b.y1 >= rect.y2 + 10) return false;
  if (is_time_text(t) || is_system_text(t)) return false;
  if (looks_like_filename(t) || is_file_size_token(t)) return false;
  if ((b.cy() - rect.y1) / h < 0.55) return false;
  if (img_w > 0 && b.cx() >= img_w * 0.48) return false;
  // A short nickname is not a bubble, so it does not cause a cut.
  return !(looks_like_sender_label(t) && t.size() < 23);
}

}  // namespace

IRect trim_media_rect_before_text_ocr(IRect rect, const Boxes& boxes, int img_w) {
  const int h = std::max(1, rect.y2 - rect.y1);
  // The smallest cut wins. In a rect from 100 to 400, a line starting at 320.6 gives 317, three
  // rows clear of the text.
  int cut = rect.y2;
  for (const OcrBox& b : boxes)
    if (is_swallowed_text_line(b, rect, h, img_w)) cut = std::min(cut, static_cast<int>(std::trunc(b.y1)) - 3);
  // A cut that would leave 48 rows or fewer is ignored.
  if (cut > rect.y1 + 48) return {rect.x1, rect.y1, rect.x2, cut};
  return rect;
}

}  // namespace kx::chatlens
