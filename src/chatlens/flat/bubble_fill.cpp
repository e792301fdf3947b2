#include "chatlens/flat/bubble_fill.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "chatlens/core/page_look.hpp"
#include "chatlens/items/rects.hpp"
#include "chatlens/pixels/colour_masks.hpp"
#include "chatlens/pixels/flat_fill.hpp"

namespace kx::chatlens {
namespace {

constexpr double kRingMinPadAt100 = 3.0;  // px at 100 % around the row's box
constexpr double kRingPadShare = 0.25;    // of the row's height
// A ring pixel is near the ring's median colour within this many times the
// look's tolerance for one drawn colour: the ring also holds the soft edges
// of the glyphs, so it is looser than a plain pixel test (12 levels a
// channel on a clean screenshot, more on a noisy one).
constexpr float kRingToleranceSpan = 4.f;
constexpr double kPlainShare = 0.9;       // of the ring's pixels near that colour
constexpr int kRingMinPixels = 24;        // samples enough for a median colour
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

// The per-channel distance within which a ring pixel shows the ring's colour.
int ring_tolerance() {
  return static_cast<int>(std::lround(kRingToleranceSpan * page_look().colour_tolerance() / 3.f));
}

bool near(const cv::Vec3b& a, const cv::Vec3b& b, int tolerance) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(int(a[c]) - int(b[c])) > tolerance) return false;
  return true;
}

}  // namespace

bool flat_ocr_row_on_plain_fill(const cv::Mat& bgr, const OcrBox& b) {
  if (bgr.empty() || bgr.type() != CV_8UC3) return false;
  const auto [x1, y1, x2, y2] = box_pixels(b);
  if (x2 <= x1 || y2 <= y1) return false;
  const int min_pad = static_cast<int>(std::lround(page_look().px(kRingMinPadAt100)));
  const int pad = std::max(min_pad, static_cast<int>((y2 - y1) * kRingPadShare));
  const std::vector<cv::Vec3b> ring = ring_pixels(bgr, x1, y1, x2, y2, pad);
  if (static_cast<int>(ring.size()) < kRingMinPixels) return false;
  const cv::Vec3b fill = median_colour(ring);
  const int tolerance = ring_tolerance();
  const auto plain =
      std::count_if(ring.begin(), ring.end(), [&](const cv::Vec3b& p) { return near(p, fill, tolerance); });
  return static_cast<double>(plain) >= kPlainShare * static_cast<double>(ring.size());
}

bool flat_ocr_block_on_bubble_fill(const cv::Mat& bgr, IRect block) {
  return flat_fill_share(bgr, block, {}) >= kBubbleFillShare;
}

}  // namespace kx::chatlens
