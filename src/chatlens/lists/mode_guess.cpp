#include "chatlens/lists/mode_guess.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>

#include <opencv2/core/hal/intrin.hpp>
#include <opencv2/core/utility.hpp>

#include "chatlens/core/image_checks.hpp"
#include "chatlens/core/page_look.hpp"
#include "chatlens/items/rects.hpp"
#include "chatlens/layout/centred_rows.hpp"
#include "chatlens/pixels/bubble_fill.hpp"
#include "chatlens/pixels/text_bubble.hpp"
#include "chatlens/bubbles/image_like.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/setup/words.hpp"

namespace kx::chatlens {
namespace {

// Pixel masks.
constexpr int kGreenMin = 155;
constexpr int kGreenOverOther = 18;
constexpr int kGreenMaxRed = 210;
constexpr int kWhiteMinChannel = 242;
constexpr int kWhiteMinSum = 740;
constexpr double kWhiteShareCeiling = 0.35;  // beyond it the white share is the page, not bubbles

// Levels of the shares.
constexpr double kGreenLevel2 = 0.012;
constexpr double kGreenLevel1 = 0.004;
constexpr double kWhiteLevel2 = 0.02;
constexpr double kWhiteLevel1 = 0.008;
constexpr int kBlobMinHeight = 70;
constexpr int kBlobMinWidth = 48;
constexpr double kHalfSplitMargin = 0.003;

// Weights of the evidence.
constexpr int kStickyDecides = 1;
constexpr int kHintsDecide = 2;
constexpr int kGreenWeight = 3;
constexpr int kBlobWeight = 4;
constexpr int kWhiteWeight = 1;
constexpr int kSplitWeight = 3;
constexpr int kTwoColumnsWeight = 4;
constexpr int kCentredTimeWeight = 2;
constexpr int kStrongEvidence = 4;
constexpr int kWeakEvidence = 2;

// Layout of the OCR lines, as shares of the width.
constexpr double kLeftColumnShare = 0.42;
constexpr double kRightColumnShare = 0.55;
constexpr double kCentredTimeShare = 0.18;
constexpr int kTwoColumnsMinLeft = 2;
constexpr int kTwoColumnsMinRight = 1;

// A narrow list of times is the session list.
constexpr double kNarrowAspect = 0.4;
constexpr int kNarrowMinTimes = 3;

// Session rows: a title left of the middle and its time at the right edge,
// on one row (a chat centres its time rows and stacks its bubbles).
constexpr double kRowEndShare = 0.8;      // a row's time ends right of this share of the width
constexpr double kTitleStartShare = 0.5;  // its title starts left of this share
constexpr double kSameRowOverlap = 0.5;   // of the lower line's height, shared by the two lines
constexpr int kSessionRowsDecide = 3;

// Within an analysis: lines on bubbles.  A bubble leaves the background
// beyond both its ends and spans at most this share of the width; a session
// row's ground (its selected tint) runs the list's whole width.
constexpr double kBubbleMaxWidthShare = 0.9;
constexpr int kBubbleLinesDecide = 2;
constexpr int kBubbleLinesWeight = 4;
// ... and centred rows: a time row or a notice standing alone on its rows
// (a session row's title has its avatar beside it).
constexpr int kCentredRowWeight = 2;

constexpr TextView kStickyWord = U"置顶聊天";

int share_level(double share, double level2, double level1) { return share > level2 ? 2 : share > level1 ? 1 : 0; }

bool is_green(int b, int g, int r) {
  return g > kGreenMin && g > r + kGreenOverOther && g > b + kGreenOverOther && r < kGreenMaxRed;
}

bool is_near_white(int b, int g, int r) {
  return b > kWhiteMinChannel && g > kWhiteMinChannel && r > kWhiteMinChannel && b + g + r > kWhiteMinSum;
}

int count_picture_blocks(const cv::Mat& bgr) {
  int n = 0;
  for (const IRect& r : detect_image_like_rects(bgr))
    if (r.y2 - r.y1 >= kBlobMinHeight && r.x2 - r.x1 >= kBlobMinWidth) ++n;
  return n;
}

bool is_sticky_text(TextView t) { return k::STICKY_RE.search(t).has_value() || py::contains(t, kStickyWord); }

bool holds_session_hint(TextView t) {
  return std::any_of(k::SESSION_HINTS.begin(), k::SESSION_HINTS.end(), [&](const Text& h) { return py::contains(t, h); }) ||
         k::STICKY_RE.search(t).has_value();
}

bool share_a_row(const OcrBox& a, const OcrBox& b) {
  const double overlap = std::min(a.y2, b.y2) - std::max(a.y1, b.y1);
  return overlap > 0 && overlap >= kSameRowOverlap * std::min(a.h(), b.h());
}

// Is the line a session row's time: a time text at the right edge, beside a
// line that starts left of the middle on the same row?
bool is_row_end_time(const OcrBox& b, const Boxes& boxes, int image_w) {
  if (b.x2 < kRowEndShare * image_w || !reads_as_session_time(b.text)) return false;
  return std::any_of(boxes.begin(), boxes.end(), [&](const OcrBox& o) {
    return &o != &b && o.x2 <= b.x1 && o.x1 < kTitleStartShare * image_w && share_a_row(o, b) &&
           !reads_as_session_time(o.text);
  });
}

// Several titles each with its time at the right edge: the session list,
// whatever colours its selected row or avatars show.
bool lines_form_session_rows(const Boxes& boxes, int image_w) {
  if (image_w <= 0) return false;
  int rows = 0;
  for (const OcrBox& b : boxes)
    if (is_row_end_time(b, boxes, image_w) && ++rows >= kSessionRowsDecide) return true;
  return false;
}

int pixel_evidence(const cv::Mat& image_bgr) {
  int score = 0;
  try {
    const VisualCues cues = message_visual_cues(image_bgr);
    score += kGreenWeight * cues.green_bubbles;
    score += kBlobWeight * cues.image_blobs;
    score += kWhiteWeight * cues.white_bubbles;
    if (cues.lr_text_split) score += kSplitWeight;
  } catch (const std::exception&) {
    // Pixels that cannot be read leave the decision to the OCR lines.
  }
  return score;
}

bool lies_on_a_bubble(const OcrBox& b, const cv::Mat& bgr) {
  const std::optional<TextBubble> bubble = bubble_around_text(bgr, box_pixels(b));
  return bubble && bubble->x1 > 0 && bubble->x2 < bgr.cols &&
         bubble->x2 - bubble->x1 <= kBubbleMaxWidthShare * bgr.cols;
}

// Within an analysis: lines that lie on bubbles speak for a conversation,
// whatever the bubbles' colours or the lines' side.
int bubble_line_evidence(const Boxes& boxes, const cv::Mat& bgr) {
  if (!page_look().measured || bgr.empty()) return 0;
  int on_bubbles = 0;
  for (const OcrBox& b : boxes)
    if (lies_on_a_bubble(b, bgr) && ++on_bubbles >= kBubbleLinesDecide) return kBubbleLinesWeight;
  return 0;
}

bool is_centred_row(const OcrBox& b, const cv::Mat& bgr) {
  return is_lone_centred_row(bgr, box_pixels(b));
}

int centred_row_evidence(const Boxes& boxes, const cv::Mat& bgr) {
  if (!page_look().measured || bgr.empty()) return 0;
  const bool any = std::any_of(boxes.begin(), boxes.end(), [&](const OcrBox& b) { return is_centred_row(b, bgr); });
  return any ? kCentredRowWeight : 0;
}

int layout_evidence(const Boxes& boxes, int image_w) {
  if (boxes.empty() || image_w <= 0) return 0;
  int score = 0, left = 0, right = 0, centred_times = 0;
  for (const OcrBox& b : boxes) {
    if (b.cx() < kLeftColumnShare * image_w) ++left;
    if (b.cx() > kRightColumnShare * image_w) ++right;
  }
  if (left >= kTwoColumnsMinLeft && right >= kTwoColumnsMinRight) score += kTwoColumnsWeight;
  for (const OcrBox& b : boxes)
    if (is_time_text(b.text) && std::abs(b.cx() - 0.5 * image_w) < kCentredTimeShare * image_w) ++centred_times;
  if (centred_times >= 1) score += kCentredTimeWeight;
  return score;
}

// Green pixels left and right of the middle column, and near-white pixels.
struct ColourCounts {
  long long green_left = 0, green_right = 0, white = 0;
};

#if CV_SIMD128
// The green and near-white pixels among sixteen, 0xFF in their lanes: the
// scalar tests in 8-bit lanes (a sum that passes 255 saturates, and no
// green passes it), the channel sum of the white test in 16 bits.
void bubble_colour_lanes(const std::uint8_t* p, cv::v_uint8x16& green, cv::v_uint8x16& white) {
  cv::v_uint8x16 b, g, r;
  cv::v_load_deinterleave(p, b, g, r);
  const auto all = [](int v) { return cv::v_setall_u8(static_cast<std::uint8_t>(v)); };
  // `+` on 8-bit lanes saturates.
  green = (g > all(kGreenMin)) & (g > r + all(kGreenOverOther)) & (g > b + all(kGreenOverOther)) &
          (all(kGreenMaxRed) > r);
  cv::v_uint16x8 b0, b1, g0, g1, r0, r1;
  cv::v_expand(b, b0, b1);
  cv::v_expand(g, g0, g1);
  cv::v_expand(r, r0, r1);
  const cv::v_uint16x8 sum_limit = cv::v_setall_u16(static_cast<std::uint16_t>(kWhiteMinSum));
  const cv::v_int16x8 sum_lo = cv::v_reinterpret_as_s16((b0 + g0) + r0 > sum_limit);
  const cv::v_int16x8 sum_hi = cv::v_reinterpret_as_s16((b1 + g1) + r1 > sum_limit);
  white = (b > all(kWhiteMinChannel)) & (g > all(kWhiteMinChannel)) & (r > all(kWhiteMinChannel)) &
          cv::v_reinterpret_as_u8(cv::v_pack(sum_lo, sum_hi));
}
#endif

// Green and near-white pixels of one row's columns x0..x1-1; the greens go
// to `green`.
void count_row_colours(const std::uint8_t* row, int x0, int x1, long long& green, long long& white) {
  int x = x0;
#if CV_SIMD128
  constexpr int kLanes = 16;
  const cv::v_uint8x16 one = cv::v_setall_u8(1);
  for (; x + kLanes <= x1; x += kLanes) {
    cv::v_uint8x16 green_lanes, white_lanes;
    bubble_colour_lanes(row + 3 * x, green_lanes, white_lanes);
    green += cv::v_reduce_sum(green_lanes & one);
    white += cv::v_reduce_sum(white_lanes & one);
  }
#endif
  for (const std::uint8_t* p = row + 3 * x; x < x1; ++x, p += 3) {
    const int b = p[0], g = p[1], r = p[2];
    green += is_green(b, g, r);
    white += is_near_white(b, g, r);
  }
}

// The counts over all rows, which OpenCV's threads share.
ColourCounts count_bubble_colours(const cv::Mat& bgr) {
  const int mid = bgr.cols / 2;
  std::atomic<long long> green_left = 0, green_right = 0, white = 0;
  cv::parallel_for_(cv::Range(0, bgr.rows), [&](const cv::Range& rows) {
    ColourCounts part;
    for (int y = rows.start; y < rows.end; ++y) {
      const std::uint8_t* p = bgr.ptr<std::uint8_t>(y);
      count_row_colours(p, 0, mid, part.green_left, part.white);
      count_row_colours(p, mid, bgr.cols, part.green_right, part.white);
    }
    green_left += part.green_left;
    green_right += part.green_right;
    white += part.white;
  });
  return {green_left, green_right, white};
}

// The own bubbles' fill the analysis measured, when it is not the client's
// green: a chat in blue (or any other own colour) shows its own bubbles in
// that fill, which the green mask does not see.
bool own_fill_measured_not_green() {
  const PageLook& look = page_look();
  if (!look.measured || !look.own_fill) return false;
  const BgrF& c = *look.own_fill;
  return !is_green(static_cast<int>(c.b), static_cast<int>(c.g), static_cast<int>(c.r));
}

// The own fill's pixels left and right of the middle column.
void count_own_fill(const cv::Mat& bgr, ColourCounts& counts) {
  const cv::Mat own = fill_mask(bgr, Fill::kOwn, page_look());
  const int mid = bgr.cols / 2;
  counts.green_left = cv::countNonZero(own.colRange(0, mid));
  counts.green_right = cv::countNonZero(own.colRange(mid, bgr.cols));
}

}  // namespace

VisualCues message_visual_cues(const cv::Mat& bgr) {
  require_bgr_image(bgr, "bgr");
  const int h = bgr.rows, w = bgr.cols;
  const int mid = w / 2;
  ColourCounts counts = count_bubble_colours(bgr);
  if (own_fill_measured_not_green() && bgr.cols > 1) count_own_fill(bgr, counts);
  const auto [green_left, green_right, white] = counts;
  const long long green = green_left + green_right;
  const double pixels = static_cast<double>(h) * w;
  VisualCues cues;
  cues.green_ratio = pixels > 0 ? green / pixels : 0.0;
  const double white_share = pixels > 0 ? white / pixels : 0.0;
  cues.white_ratio = white_share > kWhiteShareCeiling ? 0.0 : white_share;
  cues.green_bubbles = share_level(cues.green_ratio, kGreenLevel2, kGreenLevel1);
  cues.white_bubbles = share_level(cues.white_ratio, kWhiteLevel2, kWhiteLevel1);
  cues.image_blobs = count_picture_blocks(bgr);
  const double left_share = mid > 0 ? green_left / (static_cast<double>(h) * mid) : 0.0;
  const double right_share = mid > 0 ? green_right / (static_cast<double>(h) * (w - mid)) : 0.0;
  cues.lr_text_split = right_share > left_share + kHalfSplitMargin && right_share > kHalfSplitMargin;
  return cues;
}

bool lines_name_session_list(const Boxes& boxes) {
  int sticky = 0, hints = 0;
  for (const OcrBox& b : boxes) {
    if (is_sticky_text(b.text)) ++sticky;
    if (holds_session_hint(b.text)) ++hints;
  }
  return sticky >= kStickyDecides || hints >= kHintsDecide;
}

Text guess_mode(const Boxes& boxes, int image_w, int image_h, const cv::Mat& image_bgr) {
  if (lines_name_session_list(boxes) || lines_form_session_rows(boxes, image_w)) return U"session";
  int times = 0;
  // The evidence only adds up: the lines' layout may decide without the pixels.
  int score = layout_evidence(boxes, image_w);
  if (score >= kStrongEvidence) return U"message";
  if (!image_bgr.empty()) score += pixel_evidence(image_bgr);
  if (score >= kStrongEvidence) return U"message";
  score += bubble_line_evidence(boxes, image_bgr) + centred_row_evidence(boxes, image_bgr);
  if (score >= kStrongEvidence) return U"message";
  for (const OcrBox& b : boxes)
    if (is_time_text(b.text)) ++times;
  const double aspect = image_h != 0 ? static_cast<double>(image_w) / std::max(1, image_h) : 1.0;
  if (aspect < kNarrowAspect && times >= kNarrowMinTimes && score == 0) return U"session";
  if (times >= 1 || score >= kWeakEvidence) return U"message";
  return image_h >= image_w ? U"message" : U"session";
}

}  // namespace kx::chatlens
