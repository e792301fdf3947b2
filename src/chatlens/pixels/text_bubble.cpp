#include "chatlens/pixels/text_bubble.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "chatlens/core/analysis_scope.hpp"
#include "chatlens/core/page_look.hpp"
#include "chatlens/pixels/background.hpp"
#include "chatlens/pixels/bubble_fill.hpp"
#include "chatlens/pixels/bubble_gaps.hpp"
#include "chatlens/pixels/bubble_rects.hpp"
#include "chatlens/pixels/colour_counts.hpp"
#include "chatlens/pixels/colour_masks.hpp"

namespace kx::chatlens {
namespace {

constexpr int kMinSide = 8;                 // px; a smaller rect holds no judgeable fill
constexpr double kMinFillShare = 0.35;      // of the rect's pixels: a bubble's fill dominates its text
// Summed |b|+|g|+|r| within which a pixel shows the fill, and within which
// the fill is the chat background, in the look's colour tolerances: 24 and
// 12 levels on a clean screenshot (and without a measured look), more where
// the screenshot is noisy.
constexpr float kFillTolerances = 8.f / 3.f;
constexpr float kBackgroundTolerances = 4.f / 3.f;
constexpr int kStartSlack = 3;              // px either side of the rect's edge to find the fill at a row's end
constexpr int kMinSideMargin = 8;           // px one side's margin must beat the other's by
constexpr double kSideMarginShare = 0.02;   // ... or this share of the width
constexpr double kEndInsetAt100 = 4.0;      // px inside a bubble's ends: its padding, past its rounded corners
constexpr double kTextPadAt100 = 4.0;       // px of a bubble's padding round its text, at 100 %
constexpr double kSameEndAt100 = 3.0;       // px two rows' fill ends may differ by and be one bubble's
constexpr double kFillRowShare = 0.5;       // of a row's pixels on a bubble's fill, between two of its lines

float fill_tolerance() { return kFillTolerances * page_look().colour_tolerance(); }
float background_tolerance() { return kBackgroundTolerances * page_look().colour_tolerance(); }

// The rect's most frequent exact colour (ties: the one that reached the
// count first, row by row) and the share of its pixels near it.  A run of
// one colour along a row is counted at once: no other colour gains within it.
std::pair<cv::Vec3b, double> dominant_colour(const cv::Mat& patch) {
  ColourCounts counts;
  std::uint32_t best = 0;
  int best_n = 0;
  for (int y = 0; y < patch.rows; ++y) {
    const auto* row = patch.ptr<cv::Vec3b>(y);
    for (int x = 0; x < patch.cols;) {
      const std::uint32_t key = colour_key(row[x]);
      int run = 1;
      while (x + run < patch.cols && colour_key(row[x + run]) == key) ++run;
      x += run;
      const int n = counts.add(key, run);
      if (n > best_n) best_n = n, best = key;
    }
  }
  const cv::Vec3b fill = colour_of(best);
  const float tolerance = fill_tolerance();
  int near = 0;
  for (int y = 0; y < patch.rows; ++y) {
    const auto* row = patch.ptr<cv::Vec3b>(y);
    for (int x = 0; x < patch.cols; ++x) near += colour_distance(row[x], fill) <= tolerance;
  }
  return {fill, static_cast<double>(near) / std::max(1, patch.rows * patch.cols)};
}

// From the fill found within kStartSlack px of `edge`, the last fill column
// going in direction `step`; -1 when the row's end is not on the fill.
int fill_reach(const cv::Vec3b* row, int cols, int edge, int step, const FillPixels& on_fill) {
  int x = -1;
  for (int d = -kStartSlack; d <= kStartSlack && x < 0; ++d) {
    const int probe = edge - step * d;  // outside the rect first
    if (probe >= 0 && probe < cols && on_fill(row[probe])) x = probe;
  }
  if (x < 0) return -1;
  while (x + step >= 0 && x + step < cols && on_fill(row[x + step])) x += step;
  return x;
}

int median_of(std::vector<int>& xs) {
  std::nth_element(xs.begin(), xs.begin() + static_cast<std::ptrdiff_t>(xs.size() / 2), xs.end());
  return xs[xs.size() / 2];
}

// Does `fill` show on most of every row between `upper` and `lower` (local
// rects), across the columns they share?  A row of a blank line or of the
// padding between two lines of one bubble does; a row of the gap between
// two bubbles does not.
bool fill_runs_between(const cv::Mat& bgr, const cv::Vec3b& fill, IRect upper, IRect lower) {
  const int x1 = std::max({upper.x1, lower.x1, 0}), x2 = std::min({upper.x2, lower.x2, bgr.cols});
  if (x2 <= x1) return false;
  const auto [bg_b, bg_g, bg_r] = estimate_chat_bg_bgr(bgr);
  const cv::Vec3b bg{cv::saturate_cast<std::uint8_t>(bg_b), cv::saturate_cast<std::uint8_t>(bg_g),
                     cv::saturate_cast<std::uint8_t>(bg_r)};
  const FillPixels on_fill{fill, bg, fill_tolerance()};
  for (int y = std::max(upper.y2, 0); y < std::min(lower.y1, bgr.rows); ++y) {
    const auto* row = bgr.ptr<cv::Vec3b>(y);
    int n = 0;
    for (int x = x1; x < x2; ++x) n += on_fill(row[x]);
    if (n < kFillRowShare * (x2 - x1)) return false;
  }
  return true;
}

// bubble_around_text on a rect clipped to the image.
std::optional<TextBubble> bubble_around_clipped_text(const cv::Mat& bgr, cv::Rect r) {
  const auto [fill, share] = dominant_colour(bgr(r));
  if (share < kMinFillShare) return std::nullopt;
  const auto [bg_b, bg_g, bg_r] = estimate_chat_bg_bgr(bgr);
  const cv::Vec3b bg{cv::saturate_cast<std::uint8_t>(bg_b), cv::saturate_cast<std::uint8_t>(bg_g),
                     cv::saturate_cast<std::uint8_t>(bg_r)};
  // A near-white fill on a light background lies within a tolerance of it;
  // where the look measured that fill apart from the background, it is the
  // bubble's.
  const PageLook look = look_for(bgr);
  const bool measured_fill = look.measured && is_bubble_fill(fill, look);
  if (!measured_fill && colour_distance(fill, bg) <= background_tolerance()) return std::nullopt;
  const FillPixels on_fill{fill, bg, fill_tolerance()};
  std::vector<int> lefts, rights;
  for (int y = r.y; y < r.y + r.height; ++y) {
    const auto* row = bgr.ptr<cv::Vec3b>(y);
    const int left = fill_reach(row, bgr.cols, r.x, -1, on_fill);
    const int right = fill_reach(row, bgr.cols, r.x + r.width - 1, +1, on_fill);
    if (left >= 0) lefts.push_back(left);
    if (right >= 0) rights.push_back(right + 1);
  }
  if (lefts.empty() || rights.empty()) return std::nullopt;
  TextBubble out;
  out.row_share = static_cast<double>(lefts.size()) / r.height;
  out.x1 = median_of(lefts);
  out.x2 = median_of(rights);
  out.fill = fill;
  out.own_colour = is_sent_green(fill[0], fill[1], fill[2]) || is_sent_blue(fill[0], fill[1], fill[2]);
  return out;
}

}  // namespace

// Many passes ask about the same line: the answer depends on the pixels
// and the rect alone.
std::optional<TextBubble> bubble_around_text(const cv::Mat& bgr, IRect local) {
  if (bgr.empty() || bgr.type() != CV_8UC3) return std::nullopt;
  const cv::Rect r = cv::Rect(local.x1, local.y1, local.x2 - local.x1, local.y2 - local.y1) &
                     cv::Rect(0, 0, bgr.cols, bgr.rows);
  if (r.width < kMinSide || r.height < kMinSide) return std::nullopt;
  const std::string question = "bubble_around_text " + std::to_string(r.x) + ',' + std::to_string(r.y) + ',' +
                               std::to_string(r.width) + ',' + std::to_string(r.height);
  return detect_once<std::optional<TextBubble>>(question, bgr, [&] { return bubble_around_clipped_text(bgr, r); });
}

BubbleRows bubble_rows_around(const cv::Mat& bgr, const TextBubble& bubble, IRect local) {
  BubbleRows out{std::max(local.y1, 0), std::min(local.y2, bgr.rows)};
  if (bgr.empty() || bgr.type() != CV_8UC3) return out;
  const int inset = static_cast<int>(std::lround(page_look().px(kEndInsetAt100)));
  const int left = bubble.x1 + inset, right = bubble.x2 - 1 - inset;
  if (right <= left || left < 0 || right >= bgr.cols) return out;
  const auto [bg_b, bg_g, bg_r] = estimate_chat_bg_bgr(bgr);
  const cv::Vec3b bg{cv::saturate_cast<std::uint8_t>(bg_b), cv::saturate_cast<std::uint8_t>(bg_g),
                     cv::saturate_cast<std::uint8_t>(bg_r)};
  const FillPixels on_fill{bubble.fill, bg, fill_tolerance()};
  const auto in_bubble = [&](int y) {
    const auto* row = bgr.ptr<cv::Vec3b>(y);
    return on_fill(row[left]) && on_fill(row[right]);
  };
  while (out.top > 0 && in_bubble(out.top - 1)) --out.top;
  while (out.bottom < bgr.rows && in_bubble(out.bottom)) ++out.bottom;
  return out;
}

std::optional<Text> side_of_text_bubble(const TextBubble& bubble, int img_w) {
  if (bubble.own_colour) return Text(U"right");
  const double left_margin = bubble.x1, right_margin = img_w - bubble.x2;
  const double clear = std::max<double>(kMinSideMargin, kSideMarginShare * img_w);
  if (left_margin + clear < right_margin) return Text(U"left");
  if (right_margin + clear < left_margin) return Text(U"right");
  return std::nullopt;
}

std::optional<TextBubble> bubble_under_item(const cv::Mat& bgr, const PseudoItem& it, FPoint origin) {
  if (bgr.empty() || !item_lies_on_a_fill(bgr, it, origin)) return std::nullopt;
  const IRect r = item_local_rect(it, origin);
  std::optional<TextBubble> bubble = bubble_around_text(bgr, r);
  if (!bubble || background_band_parts(bgr, {r.x1, r.y1, r.x2, r.y1}, {r.x1, r.y2, r.x2, r.y2})) return std::nullopt;
  return bubble;
}

bool sits_on_message_fill(const cv::Mat& bgr, IRect local) {
  if (bgr.empty() || bgr.type() != CV_8UC3) return false;
  return sits_on_message_fill(bgr, local, bubble_around_text(bgr, local));
}

bool sits_on_message_fill(const cv::Mat& bgr, IRect local, const std::optional<TextBubble>& bubble) {
  if (bgr.empty() || bgr.type() != CV_8UC3) return false;
  const PageLook look = look_for(bgr);
  if (bubble && is_bubble_fill(bubble->fill, look)) return true;
  // A JPEG copy scatters a fill's exact colours, most of all a green or
  // blue one, past the tolerance the background's noise sets: pixel by
  // pixel, the measured fills within a fill's tolerance still show between
  // the glyphs and in the bubble's padding round them.
  const int pad = static_cast<int>(std::lround(look.px(kTextPadAt100)));
  const cv::Rect r = cv::Rect(local.x1 - pad, local.y1 - pad, local.x2 - local.x1 + 2 * pad,
                              local.y2 - local.y1 + 2 * pad) &
                     cv::Rect(0, 0, bgr.cols, bgr.rows);
  if (r.area() <= 0) return false;
  if (!look.received_fill && !look.own_fill) return fill_share(bgr, r, look) - background_share(bgr, r, look) >= kMinFillShare;
  const float tolerance = fill_tolerance();
  const auto on_fill = [&](const cv::Vec3b& p, const std::optional<BgrF>& fill) {
    if (!fill) return false;
    const float gap = colour_gap(p[0], p[1], p[2], *fill);
    return gap <= tolerance && gap < colour_gap(p[0], p[1], p[2], look.background);
  };
  int count = 0;
  for (int y = r.y; y < r.y + r.height; ++y) {
    const auto* row = bgr.ptr<cv::Vec3b>(y);
    for (int x = r.x; x < r.x + r.width; ++x) count += on_fill(row[x], look.received_fill) || on_fill(row[x], look.own_fill);
  }
  return count >= kMinFillShare * r.area();
}

bool rect_within_one_message_bubble(const cv::Mat& bgr, IRect local) {
  if (bgr.empty() || bgr.type() != CV_8UC3 || local.y2 <= local.y1) return false;
  const int line_h = std::max(kMinSide, static_cast<int>(std::lround(page_look().glyph_unit())));
  const IRect lowest{local.x1, std::max(local.y1, local.y2 - line_h), local.x2, local.y2};
  const std::optional<TextBubble> bubble = bubble_around_text(bgr, lowest);
  if (!bubble || !sits_on_message_fill(bgr, lowest, bubble)) return false;
  return bubble_rows_around(bgr, *bubble, lowest).top <= local.y1 && background_rows_framed_by_a_bubble(bgr, local);
}

bool lines_share_one_bubble(const cv::Mat& bgr, IRect upper, IRect lower) {
  if (bgr.empty() || bgr.type() != CV_8UC3 || !page_look().measured || lower.y1 < upper.y2) return false;
  const std::optional<TextBubble> above = bubble_around_text(bgr, upper);
  if (!above || !sits_on_message_fill(bgr, upper, above)) return false;
  const std::optional<TextBubble> below = bubble_around_text(bgr, lower);
  if (!below || colour_distance(above->fill, below->fill) > fill_tolerance()) return false;
  const double slack = page_look().px(kSameEndAt100);
  if (std::abs(above->x1 - below->x1) > slack || std::abs(above->x2 - below->x2) > slack) return false;
  return !background_band_parts(bgr, upper, lower) && fill_runs_between(bgr, above->fill, upper, lower);
}

bool text_on_a_message_bubble(const cv::Mat& bgr, const PseudoItem& it, FPoint origin) {
  const auto on_message_fill = [&](const PseudoItem& part) {
    const std::optional<TextBubble> b = bubble_under_item(bgr, part, origin);
    return b && is_bubble_fill(b->fill, look_for(bgr));
  };
  if (on_message_fill(it)) return true;
  PseudoItem middle = it;
  const int quarter = (it.rect.x2 - it.rect.x1) / 4;
  middle.rect.x1 += quarter;
  middle.rect.x2 -= quarter;
  return quarter > 0 && on_message_fill(middle);
}

}  // namespace kx::chatlens
