#include "chatlens/bubbles/cutout_blocks.hpp"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "chatlens/bubbles/mask_boxes.hpp"
#include "chatlens/pixels/bubble_fill.hpp"

namespace kx::chatlens {
namespace {

// The ring round a block judged for the background, in px at 100 %.
constexpr double kRingAt100 = 2.0;
// Share of the ring's pixels that show the background round a block drawn
// on it (a nickname row's glyphs or a JPEG copy's ringing may touch it).
constexpr double kMinRingBackgroundShare = 0.85;
// Share of a block's pixels that show none of the chat's fills: a figure
// fills its box by at least this much (a round face about 0.78, a figure of
// body, head and arms more than a half); a text bubble or a card shows its
// fill around its lines.  A sticker's white cut line may show the received
// bubbles' fill.
constexpr double kMinOwnPixelShare = 0.45;
// The thickest stroke opened away, in px at 100 %: a glyph's stroke, a
// line of a JPEG copy's ringing.
constexpr double kStrokeAt100 = 3.0;

int ring_width(const PageLook& look) { return std::max(1, static_cast<int>(std::lround(look.px(kRingAt100)))); }

int kernel_side(const PageLook& look, double at_100) {
  return std::max(3, static_cast<int>(std::lround(look.px(at_100))) | 1);
}

// The share of the ring's pixels (the band `ring` wide round `rect`,
// clipped to the image) that show the background; 1 where nothing of the
// ring is left.
double ring_background_share(const cv::Mat& bgr, cv::Rect rect, const PageLook& look) {
  const BackgroundPixels background(look);
  const int ring = ring_width(look);
  const cv::Rect image(0, 0, bgr.cols, bgr.rows);
  const cv::Rect outer = cv::Rect(rect.x - ring, rect.y - ring, rect.width + 2 * ring, rect.height + 2 * ring) & image;
  long total = 0, on_background = 0;
  for (int y = outer.y; y < outer.y + outer.height; ++y) {
    const auto* p = bgr.ptr<cv::Vec3b>(y);
    const bool inner_row = y >= rect.y && y < rect.y + rect.height;
    for (int x = outer.x; x < outer.x + outer.width; ++x) {
      if (inner_row && x >= rect.x && x < rect.x + rect.width) continue;
      ++total;
      on_background += background(p[x]);
    }
  }
  return total == 0 ? 1.0 : static_cast<double>(on_background) / static_cast<double>(total);
}

// A 0/255 mask of the pixels off the background.
cv::Mat off_background_mask(const cv::Mat& bgr, const PageLook& look) {
  cv::Mat off;
  cv::bitwise_not(fill_mask(bgr, Fill::kBackground, look), off);
  return off;
}

}  // namespace

bool is_cutout_block(const cv::Mat& bgr, cv::Rect rect, const PageLook& look) {
  rect &= cv::Rect(0, 0, bgr.cols, bgr.rows);
  if (!look.measured || rect.area() <= 0) return false;
  return 1.0 - fill_share(bgr, rect, look) >= kMinOwnPixelShare &&
         ring_background_share(bgr, rect, look) >= kMinRingBackgroundShare;
}

std::vector<cv::Rect> blocks_on_background(const cv::Mat& bgr, const PageLook& look) {
  if (!look.measured || bgr.empty()) return {};
  cv::Mat mask = off_background_mask(bgr, look);
  const int stroke = kernel_side(look, kStrokeAt100);
  cv::morphologyEx(mask, mask, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, {stroke, stroke}));
  std::vector<cv::Rect> out;
  for (const cv::Rect& box : outer_boxes(mask))
    if (ring_background_share(bgr, box & cv::Rect(0, 0, bgr.cols, bgr.rows), look) >= kMinRingBackgroundShare)
      out.push_back(box);
  return out;
}

std::vector<cv::Rect> cutout_block_boxes(const cv::Mat& bgr, const PageLook& look) {
  std::vector<cv::Rect> out;
  for (const cv::Rect& box : blocks_on_background(bgr, look))
    if (is_cutout_block(bgr, box, look)) out.push_back(box);
  return out;
}

}  // namespace kx::chatlens
