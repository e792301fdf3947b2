/*
 * Decides from box positions and a few text tests whether the lines under a nickname are print on
 * a picture, and estimates that picture's rectangle. The cluster test keeps body rows alone, then
 * asks in turn about a file card, rows far right of the sender, scatter and, for a lone line, its
 * distance from the nickname; the first firm answer wins. Nothing is kept between calls.
 */
#include "chatlens/flat/picture_clusters.hpp"

#include <algorithm>
#include <cmath>

#include "chatlens/flat/body_lines.hpp"
#include "chatlens/flat/file_card_rows.hpp"
#include "chatlens/intake/clustering.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/setup/tuning.hpp"
#include "chatlens/items/rects.hpp"

#include "common/pysem/number.hpp"

namespace kx::chatlens {
namespace {

// Breaks between neighbouring lines of a scattered cluster.
constexpr double kScatterContinuationGap = 28.0;
constexpr double kModerateGap = 22.0;
constexpr double kModerateJump = 40.0;
constexpr double kFullBreak = 1.0;
constexpr double kHalfBreak = 0.5;
constexpr double kBreaksPerPair = 0.5;

// A single line under the nickname.
constexpr long kShortLabelChars = 12;
constexpr long kLoneLineChars = 20;
constexpr double kLargeStretch = 90.0;
constexpr double kLoneLineHeightShare = 0.35;

// Widening of the picture rectangle from the nickname's left edge.
constexpr double kPictureLeftOfNickname = 8.0;
constexpr long long kReachMin = 80;
constexpr long long kReachMax = 220;
constexpr long long kReachWidthDivisor = 3;
constexpr double kPictureMinWidth = 80.0;
constexpr double kBorderX = 12.0;
constexpr double kBorderY = 8.0;

// Weighs one pair of neighbours: 0 for a continued line, 1 for a clear break, 0.5 for anything
// between. Unless the lower line is a continuation, a gap of 25 with a sideways jump of 45 weighs
// 1 through the second test, even if neither passes its own scatter limit.
double break_weight(const OcrBox& above, const OcrBox& below) {
  if (flat_ocr_is_line_continuation(above, below, kScatterContinuationGap)) return 0.0;
  const double gap = below.y1 - above.y2;
  const double jump = std::abs(below.x1 - above.x1);
  if (gap > k::FLAT_OCR_SCATTER_GAP || jump > k::FLAT_OCR_SCATTER_X_JUMP) return kFullBreak;
  if (gap > kModerateGap && jump > kModerateJump) return kFullBreak;
  return kHalfBreak;
}

// Rule 6 of the cluster test: one body line measured against the nickname.
std::optional<bool> single_line_is_image(const OcrBox& b, const Text& t, const OcrBox& sender,
                                         std::optional<double> next_bound_y) {
  const double gap = b.y1 - sender.y2;
  const double dx = b.x1 - sender.x1;
  const long chars = static_cast<long>(t.size());
  // A file name is settled as no picture before distance or size can say otherwise.
  if (k::FILE_EXT_RE.search(t) || looks_like_filename(t)) return false;
  const bool tiny = flat_ocr_is_tiny_body_box(b, sender);
  // Close under the nickname, not shifted far right and not tiny means ordinary message text. A
  // line starting left of the nickname has a negative dx and passes the column test too.
  if (gap < k::FLAT_OCR_SENDER_TEXT_MAX_GAP && dx <= k::FLAT_OCR_LEFT_BODY_X_OFF_MAX && !tiny) return false;
  if (chars <= kShortLabelChars && (gap >= k::FLAT_OCR_SENDER_TEXT_MAX_GAP || tiny)) return true;
  if (next_bound_y) {
    const double span = *next_bound_y - sender.y2;
    const double height = std::max(1.0, b.y2 - b.y1);
    // A short line in a mostly empty stretch: with 120 px down to the next bound, a line of at
    // most 20 characters counts as print when it is under 42 px high.
    if (span >= kLargeStretch && span * kLoneLineHeightShare > height && chars <= kLoneLineChars) return true;
  }
  return std::nullopt;
}

}  // namespace

// The weights must reach half the number of pairs and at least 1. Two boxes therefore need a full
// break, three boxes one full or two half breaks, and five boxes a sum of 2.
bool flat_ocr_boxes_are_scattered(const Boxes& boxes) {
  if (boxes.size() <= 1) return false;
  if (rows_look_like_file_card(boxes)) return false;
  Boxes ordered = boxes;
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const OcrBox& a, const OcrBox& b) { return a.y1 != b.y1 ? a.y1 < b.y1 : a.x1 < b.x1; });
  const double pairs = static_cast<double>(ordered.size() - 1);
  double score = 0.0;
  for (std::size_t i = 1; i < ordered.size(); ++i) score += break_weight(ordered[i - 1], ordered[i]);
  return score >= std::max(kFullBreak, pairs * kBreaksPerPair);
}

bool flat_ocr_cluster_is_image(const std::optional<OcrBox>& sender_box, const ContentRows& rows,
                               std::optional<double> next_bound_y) {
  ContentRows body;
  for (const ContentRow& r : rows)
    if (is_body_role(row_role(r))) body.push_back(r);
  if (body.empty()) return false;
  // Stands before the position tests, which could otherwise take a card's rows for a picture.
  if (rows_look_like_file_card(body)) return false;
  if (flat_ocr_rows_far_right_of_sender(sender_box, body)) return true;
  Boxes boxes;
  for (const ContentRow& r : body) boxes.push_back(row_box(r));
  if (flat_ocr_boxes_are_scattered(boxes)) return true;
  if (body.size() == 1 && sender_box) {
    if (auto decided = single_line_is_image(row_box(body.front()), py::strip(row_text(body.front())), *sender_box, next_bound_y))
      return *decided;
  }
  return false;
}

bool flat_ocr_box_center_in_rect(const OcrBox& b, FRect rect, double margin) {
  const double cx = (b.x1 + b.x2) * 0.5, cy = (b.y1 + b.y2) * 0.5;
  return rect.x1 - margin <= cx && cx <= rect.x2 + margin && rect.y1 - margin <= cy && cy <= rect.y2 + margin;
}

std::optional<FRect> flat_ocr_estimate_image_local_rect(const std::optional<OcrBox>& sender_box,
                                                        const ImageTexts& image_texts, double img_w) {
  if (image_texts.empty()) return std::nullopt;
  Boxes print;
  for (const ImageText& p : image_texts) print.push_back(p.first);
  FRect r = cluster_bbox(print);
  if (sender_box) {
    // The edges move outward only, so the rectangle still holds all the print it was built from.
    r.x1 = std::min(r.x1, sender_box->x1 + kPictureLeftOfNickname);
    const long long w = py::trunc_int(img_w);
    // A third of the image width, held between 80 and 220: a width of 480 gives 160, a width of
    // 900 gives 220.
    const long long reach = std::min(kReachMax, std::max(kReachMin, py::floordiv(w, kReachWidthDivisor)));
    r.x2 = std::max({r.x2, sender_box->x1 + static_cast<double>(reach), r.x1 + kPictureMinWidth});
  }
  // The border is added with or without a sender, and the result is not clipped, so its
  // coordinates can be negative.
  return FRect{r.x1 - kBorderX, r.y1 - kBorderY, r.x2 + kBorderX, r.y2 + kBorderY};
}

}  // namespace kx::chatlens
