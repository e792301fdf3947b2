/*
 * Converts screen or fractional rects to whole local pixels, then derives the areas that the pixel
 * tests read. Both item conversions end in the same subtraction, so they agree on rounding.
 * Nothing is kept between calls, and the rect arithmetic itself leaves negative or out-of-image
 * coordinates unclipped.
 */
#include "chatlens/pixels/bubble_rects.hpp"

#include <algorithm>
#include <stdexcept>

#include "common/pysem/number.hpp"
#include "chatlens/items/item_rules.hpp"
#include "chatlens/pixels/text_colour.hpp"

namespace kx::chatlens {
namespace {

// A rect under this height shows too little of a quote bar.
constexpr int kProbeMinHeight = 40;
constexpr int kProbeGrownHeight = 72;

constexpr int kBodyMinSide = 2;
constexpr double kBodyPadRatio = 0.25;
constexpr int kBodyMinPad = 3;
constexpr double kBodyGrownExtraGray = 0.06;


}  // namespace

IRect truncated_rect(FRect r) {
  return {trunc_px(r.x1), trunc_px(r.y1), trunc_px(r.x2), trunc_px(r.y2)};
}

IRect screen_to_local_rect(IRect rect, FPoint origin) {
  // The origin is truncated before subtracting, so the rect moves by whole pixels and keeps its
  // width and height.
  const int ox = trunc_px(origin.x);
  const int oy = trunc_px(origin.y);
  return {rect.x1 - ox, rect.y1 - oy, rect.x2 - ox, rect.y2 - oy};
}

IRect item_local_rect(const PseudoItem& it, FPoint origin) { return screen_to_local_rect(it.rect, origin); }

IRect quote_bar_probe_rect(IRect local, int expand_down, std::optional<int> img_h) {
  const int h = local.y2 - local.y1;
  if (h >= kProbeMinHeight) return local;
  IRect grown = local;
  // With the default expand_down of 100, a 20 px line grows by max(52, 100) to 120 px.
  grown.y2 += std::max(kProbeGrownHeight - h, expand_down);
  if (img_h) grown.y2 = std::min(*img_h, grown.y2);
  return grown;
}

bool rect_has_bubble_body_background(const cv::Mat& bgr, FRect rect, double min_gray) {
  if (bgr.empty()) return false;
  const IRect r = truncated_rect(rect);
  const int w = r.x2 - r.x1;
  const int h = r.y2 - r.y1;
  // Measured after truncation; this also rejects inverted rects.
  if (w < kBodyMinSide || h < kBodyMinSide) return false;
  if (bubble_body_gray_ratio(bgr, r.x1, r.y1, r.x2, r.y2) >= min_gray) return true;
  // A 10 px shorter side gives 2, raised to 3; 20 px gives 5.
  const int pad = std::max(kBodyMinPad, static_cast<int>(std::min(h, w) * kBodyPadRatio));
  return bubble_body_gray_ratio(bgr, r.x1 - pad, r.y1 - pad, r.x2 + pad, r.y2 + pad) >= min_gray + kBodyGrownExtraGray;
}

IRect union_item_rects(const Items& items) {
  if (items.empty()) throw std::invalid_argument("union_item_rects needs at least one item");
  // Starting from a real rect keeps all-negative coordinates correct.
  IRect u = items.front().rect;
  for (const PseudoItem& it : items) {
    u.x1 = std::min(u.x1, it.rect.x1);
    u.y1 = std::min(u.y1, it.rect.y1);
    u.x2 = std::max(u.x2, it.rect.x2);
    u.y2 = std::max(u.y2, it.rect.y2);
  }
  return u;
}

IRect local_rect_of(const PseudoItem& it, IPoint origin) {
  return item_local_rect(it, FPoint{double(origin.x), double(origin.y)});
}

}  // namespace kx::chatlens
