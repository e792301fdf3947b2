#include "chatlens/flat/bubble_fill.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "chatlens/items/rects.hpp"
#include "chatlens/pixels/colour_masks.hpp"
#include "chatlens/pixels/flat_fill.hpp"

namespace kx::chatlens {
namespace {

constexpr int kRingMinPad = 3;            // px around the row's box
constexpr double kRingPadShare = 0.25;    // of the row's height
constexpr int kFillTolerance = 12;        // per channel, from the ring's median colour
constexpr double kPlainShare = 0.9;       // of the ring's pixels near that colour
constexpr int kRingMinPixels = 24;
constexpr double kBubbleFillShare = 0.8;  // of a block's pixels on its fill; a picture's texture is below

// The ring's pixels: the box grown by `pad` less the box itself.
std::vector<cv::Vec3b> ring_pixels(const cv::Mat& bgr, int x1, int y1, int x2, int y2, int pad) {
  std::vector<cv::Vec3b> out;
  const int gx1 = x1 - pad, gy1 = y1 - pad, gx2 = x2 + pad, gy2 = y2 + pad;
  if (gx1 < 0 || gy1 < 0 || gx2 > bgr.cols || gy2 > bgr.rows) return out;
  for (int y = gy1; y < gy2; ++y) {
    const cv::Vec3b* row = bgr.ptr<cv::Vec3b>(y);
    for (int x = gx1; x < gx2; ++x) {
      if (x >= x1 && x < x2 && y >= y1 && y < y2) continue;
      out.push_back(row[x]);
    }
  }
  return out;
}

bool near(const cv::Vec3b& a, const cv::Vec3b& b) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(int(a[c]) - int(b[c])) > kFillTolerance) return false;
  return true;
}

}  // namespace

bool flat_ocr_row_on_plain_fill(const cv::Mat& bgr, const OcrBox& b) {
  if (bgr.empty() || bgr.type() != CV_8UC3) return false;
  const auto [x1, y1, x2, y2] = box_pixels(b);
  if (x2 <= x1 || y2 <= y1) return false;
  const int pad = std::max(kRingMinPad, static_cast<int>((y2 - y1) * kRingPadShare));
  const std::vector<cv::Vec3b> ring = ring_pixels(bgr, x1, y1, x2, y2, pad);
  if (static_cast<int>(ring.size()) < kRingMinPixels) return false;
  const cv::Vec3b fill = median_colour(ring);
  const auto plain = std::count_if(ring.begin(), ring.end(), [&](const cv::Vec3b& p) { return near(p, fill); });
  return static_cast<double>(plain) >= kPlainShare * static_cast<double>(ring.size());
}

bool flat_ocr_block_on_bubble_fill(const cv::Mat& bgr, IRect block) {
  return flat_fill_share(bgr, block, {}) >= kBubbleFillShare;
}

}  // namespace kx::chatlens
