#include "chatlens/bubbles/short_bubbles.hpp"

#include <algorithm>

#include "chatlens/pixels/background.hpp"
#include "chatlens/pixels/colour_masks.hpp"
#include "chatlens/bubbles/rect_lists.hpp"
#include "chatlens/bubbles/mask_boxes.hpp"
#include "chatlens/core/analysis_scope.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/quotes/bar_detector.hpp"

namespace kx::chatlens {
namespace {

constexpr int kMinImageHeight = 20, kMinImageWidth = 40;
constexpr double kReceivedColumnShare = 0.58;  // received bubbles lie left of this
constexpr int kMinSide = 14, kMinArea = 180;
constexpr double kMaxWidthShare = 0.42, kMaxHeightShare = 0.22;
constexpr double kMaxAspect = 8.0, kMinAspect = 0.25;

// The bubble-sized boxes of one mask, in contour order.
std::vector<IRect> collect(cv::Mat mask, int w, int h) {
  std::vector<IRect> out;
  for (const cv::Rect& b : cleaned_outer_boxes(mask, {3, 2, 1})) {
    if (b.width < kMinSide || b.height < kMinSide || b.width * b.height < kMinArea) continue;
    if (b.width > w * kMaxWidthShare || b.height > h * kMaxHeightShare) continue;
    const double aspect = double(b.width) / std::max(1, b.height);
    if (aspect > kMaxAspect || aspect < kMinAspect) continue;
    out.push_back({b.x, b.y, std::min(b.x + b.width, w), std::min(b.y + b.height, h)});
  }
  return out;
}

// Of rects nested within one another (1 px slack), only the outer remains.
bool nested_in(const IRect& inner, const IRect& outer) { return rect_contains(to_frect(outer), to_frect(inner)); }

std::vector<IRect> detect_uncached(const cv::Mat& bgr) {
  const int h = bgr.rows, w = bgr.cols;
  const auto [bg_b, bg_g, bg_r] = estimate_chat_bg_bgr(bgr);
  const int received_x_end = static_cast<int>(w * kReceivedColumnShare);
  const BgrF bg{float(bg_b), float(bg_g), float(bg_r)};
  std::vector<IRect> rects = collect(sent_blue_mask(bgr), w, h);
  for (const IRect& r : collect(sent_green_mask(bgr), w, h)) rects.push_back(r);
  for (const IRect& r : collect(received_bubble_mask(bgr, bg, received_x_end), w, h)) rects.push_back(r);
  sort_rects_by_position(rects);
  std::vector<IRect> kept = outermost_rects(rects, nested_in);
  sort_rects_by_position(kept);
  return kept;
}

}  // namespace

std::vector<IRect> detect_short_text_bubble_rects(const cv::Mat& bgr) {
  if (bgr.empty()) return {};
  require_bgr_image(bgr, "bgr");
  if (bgr.rows < kMinImageHeight || bgr.cols < kMinImageWidth) return {};
  return detect_once<std::vector<IRect>>("short_text_bubble_rects", bgr, [&] { return detect_uncached(bgr); });
}

}  // namespace kx::chatlens
