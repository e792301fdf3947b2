/*
 * Answers yes or no questions about where a text line lies, using only box edges and heights. The
 * boxes compared must share one coordinate frame. Without a nickname box, the tiny test falls back
 * on height alone, and the other tests that need the nickname answer no.
 */
#include "chatlens/flat/body_lines.hpp"

#include <algorithm>
#include <cmath>

#include "chatlens/flat/coordinates.hpp"
#include "chatlens/setup/tuning.hpp"

namespace kx::chatlens {
namespace {

constexpr double kRatioMinSenderHeight = 14.0;
constexpr double kNarrowSenderWidth = 90.0;
constexpr double kNarrowSenderLeftSlack = -28.0;  // an emoji OCR missed shifts a narrow nickname right
constexpr double kWideSenderLeftSlack = -8.0;
constexpr double kContinuationMaxOverlap = -4.0;
constexpr double kContinuationMaxShift = 48.0;

}  // namespace

bool flat_ocr_is_tiny_body_box(const OcrBox& b, const std::optional<OcrBox>& sender_box) {
  const double h = flat_ocr_box_height(b);
  if (h <= 0 || h < k::FLAT_OCR_TINY_TEXT_HEIGHT) return true;
  if (!sender_box) return false;
  const double sh = flat_ocr_box_height(*sender_box);
  return sh >= kRatioMinSenderHeight && h < sh * k::FLAT_OCR_TINY_VS_SENDER_RATIO;
}

bool flat_ocr_is_left_bubble_text(const OcrBox& b, const std::optional<OcrBox>& sender_box) {
  if (!sender_box) return false;
  const double gap = b.y1 - sender_box->y2;
  if (gap < 0 || gap >= k::FLAT_OCR_SENDER_TEXT_MAX_GAP) return false;
  const double dx = b.x1 - sender_box->x1;
  // A nickname from x 100 to 180 is narrow and admits lines from x 72; one from 100 to 220 admits
  // them only from x 92.
  const double lower = sender_box->x2 - sender_box->x1 <= kNarrowSenderWidth ? kNarrowSenderLeftSlack : kWideSenderLeftSlack;
  return lower <= dx && dx <= k::FLAT_OCR_LEFT_BODY_X_OFF_MAX;
}

bool flat_ocr_is_line_continuation(const OcrBox& prev, const OcrBox& cur, double max_gap) {
  const double gap = cur.y1 - prev.y2;
  // Boxes may overlap by up to 4 px: below a line ending at y 100, the next may start from y 96.
  if (gap < kContinuationMaxOverlap || gap > max_gap) return false;
  return std::abs(cur.x1 - prev.x1) <= kContinuationMaxShift;
}

bool flat_ocr_rows_far_right_of_sender(const std::optional<OcrBox>& sender_box, const ContentRows& rows) {
  if (!sender_box || rows.empty()) return false;
  std::optional<double> least;
  for (const ContentRow& r : rows) {
    if (!is_body_role(row_role(r))) continue;
    const double off = row_box(r).x1 - sender_box->x1;
    if (!least || off < *least) least = off;
  }
  // The leftmost body row decides, so one row near the nickname makes this false, as does having
  // no body row.
  return least && *least >= k::FLAT_OCR_IMAGE_OCR_X_OFF;
}

}  // namespace kx::chatlens
