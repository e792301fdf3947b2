#include "chatlens/pixels/colour_masks.hpp"

#include <cmath>

#include <opencv2/core/utility.hpp>

namespace kx::chatlens {
namespace {

constexpr std::uint8_t kOn = 255;
constexpr float kWhiteLead = 10.0f;       // brighter than the background by more than this
constexpr std::uint8_t kWhiteMin = 242;
constexpr float kReceivedMinDistance = 7.0f, kReceivedMaxDistance = 90.0f;
constexpr float kNeutralMinDistance = 5.0f, kNeutralMaxDistance = 110.0f;
constexpr float kNeutralChannelSpread = 14.0f;

// A 0/255 mask of the pixels that pass `test(b, g, r, x)`, in one pass whose
// rows OpenCV's threads share.
template <class Test>
cv::Mat pixel_mask(const cv::Mat& bgr, Test test) {
  cv::Mat mask(bgr.size(), CV_8U);
  cv::parallel_for_(cv::Range(0, bgr.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const auto* p = bgr.ptr<cv::Vec3b>(y);
      auto* out = mask.ptr<std::uint8_t>(y);
      for (int x = 0; x < bgr.cols; ++x) out[x] = test(p[x][0], p[x][1], p[x][2], x) ? kOn : 0;
    }
  });
  return mask;
}

}  // namespace

cv::Mat sent_green_mask(const cv::Mat& bgr) {
  return pixel_mask(bgr, [](std::uint8_t b, std::uint8_t g, std::uint8_t r, int) { return is_sent_green(b, g, r); });
}

cv::Mat sent_blue_mask(const cv::Mat& bgr) {
  return pixel_mask(bgr, [](std::uint8_t b, std::uint8_t g, std::uint8_t r, int) { return is_sent_blue(b, g, r); });
}

WhiteMask white_bubble_mask(const cv::Mat& bgr, const BgrF& bg) {
  const float wb = bg.b + kWhiteLead, wg = bg.g + kWhiteLead, wr = bg.r + kWhiteLead;
  WhiteMask m;
  m.mask = pixel_mask(bgr, [&](std::uint8_t b, std::uint8_t g, std::uint8_t r, int) {
    return float(b) > wb && float(g) > wg && float(r) > wr && b > kWhiteMin && g > kWhiteMin && r > kWhiteMin;
  });
  const auto white = static_cast<std::size_t>(cv::countNonZero(m.mask));
  // The mean of the 0/255 mask divided by 255, as the array library gives it.
  const double pixels = double(bgr.rows) * double(bgr.cols);
  m.share = (255.0 * double(white) / pixels) / 255.0;
  return m;
}

cv::Mat received_bubble_mask(const cv::Mat& bgr, const BgrF& bg, int received_x_end) {
  return pixel_mask(bgr, [&](std::uint8_t b, std::uint8_t g, std::uint8_t r, int x) {
    if (x >= received_x_end) return false;
    const float d = background_distance(b, g, r, bg);
    return d > kReceivedMinDistance && !(d > kReceivedMaxDistance);
  });
}

cv::Mat neutral_bubble_mask(const cv::Mat& region, const BgrF& bg) {
  cv::Mat mask = cv::Mat::zeros(region.size(), CV_8U);
  for (int y = 0; y < region.rows; ++y) {
    const auto* p = region.ptr<cv::Vec3b>(y);
    auto* out = mask.ptr<std::uint8_t>(y);
    for (int x = 0; x < region.cols; ++x) {
      const std::uint8_t b = p[x][0], g = p[x][1], r = p[x][2];
      const float d = background_distance(b, g, r, bg);
      const bool neutral = std::abs(float(r) - float(g)) < kNeutralChannelSpread &&
                           std::abs(float(g) - float(b)) < kNeutralChannelSpread;
      if (d > kNeutralMinDistance && d < kNeutralMaxDistance && neutral) out[x] = kOn;
    }
  }
  return mask;
}

}  // namespace kx::chatlens
