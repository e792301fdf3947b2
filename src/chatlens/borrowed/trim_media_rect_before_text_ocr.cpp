/*
 * Lowers a block's bottom edge to just above the highest qualifying text line, leaving the other
 * three edges alone.
 */
#include "chatlens/borrowed/trim_media_rect_before_text_ocr.hpp"

#include <algorithm>
#include <cmath>

#include "chatlens/intake/text_tests.hpp"
#include "chatlens/layout/system_notice.hpp"
#include "chatlens/senders/classify.hpp"

namespace kx::chatlens {
namespace {

// A line that is not ordinary message text swallowed by the block.
bool is_cut_exempt_text(const Text& t) {
  // A text that looks like a sender label is exempt only below 23 characters; a longer one may
  // cut.
  return t.size() < 3 || is_ocr_icon_noise(t) || is_time_text(t) || is_system_text(t) || looks_like_filename(t) ||
         is_file_size_token(t) || (looks_like_sender_label(t) && t.size() < 23);
}

}  // namespace

FRect trim_media_rect_before_text_ocr(FRect rect, const Boxes& boxes, double img_w) {
  const double h = std::max(1.0, rect.y2 - rect.y1);
  double cut = rect.y2;
  const double top_margin = std::min(44.0, std::trunc(h * 0.22));
  for (const auto& b : boxes) {
    const Text t = py::strip(b.text);
    if (is_cut_exempt_text(t)) continue;
    if (b.y1 <= rect.y1 + top_margin || b.y1 >= rect.y2 + 10) continue;
    // For a block from 100 to 300 a line must be centred at 210 or lower; one starting at 250
    // gives a cut at 247.
    if ((b.cy() - rect.y1) / h < 0.55) continue;
    if (img_w > 0 && b.cx() >= img_w * 0.48) continue;
    cut = std::min(cut, std::trunc(b.y1) - 3);
  }
  // A cut that would leave 48 pixels or less is dropped and the whole rect returned.
  if (cut > rect.y1 + 48) return {rect.x1, rect.y1, rect.x2, cut};
  return rect;
}

}  // namespace kx::chatlens
