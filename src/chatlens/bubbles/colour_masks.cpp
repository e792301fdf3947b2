/*
 * Turns an image into 0/255 byte masks that pick out bubble-coloured pixels, judging each pixel on
 * its own by fixed colour tests or its distance from the background colour. The functions share no
 * state, only read the image and return new masks of its size, so mask and image coordinates
 * match. Rows are read as three bytes per pixel in blue, green, red order, so the input must be
 * 8-bit with three channels.
 */
#include "chatlens/bubbles/colour_masks.hpp"

#include <cmath>

namespace kx::chatlens {
namespace {

constexpr std::uint8_t kOn = 255;
constexpr float kWhiteLead = 10.0f;       // brighter than the background by more than this
constexpr std::uint8_t kWhiteMin = 242;
constexpr float kReceivedMinDistance = 7.0f, kReceivedMaxDistance = 90.0f;
constexpr float kNeutralMinDistance = 5.0f, kNeutralMaxDistance = 110.0f;
constexpr float kNeutralChannelSpread = 14.0f;

}  // namespace

BlobMasks blob_masks(const cv::Mat& bgr, const BgrF& bg) {
  BlobMasks m{cv::Mat::zeros(bgr.size(), CV_8U), cv::Mat::zeros(bgr.size(), CV_8U), 0.0};
  const float wb = bg.b + kWhiteLead, wg = bg.g + kWhiteLead, wr = bg.r + kWhiteLead;
  std::size_t white = 0;
  for (int y = 0; y < bgr.rows; ++y) {
    const auto* p = bgr.ptr<cv::Vec3b>(y);
    auto* green = m.green.ptr<std::uint8_t>(y);
    auto* bright = m.white.ptr<std::uint8_t>(y);
    for (int x = 0; x < bgr.cols; ++x) {
      const std::uint8_t b = p[x][0], g = p[x][1], r = p[x][2];
      if (is_sent_green(b, g, r)) green[x] = kOn;
      // Every channel must pass both limits: over a background of 200 the floor decides and 243 is
      // the least that passes, over 240 the lead decides and 251 is.
      if (float(b) > wb && float(g) > wg && float(r) > wr && b > kWhiteMin && g > kWhiteMin && r > kWhiteMin) {
        bright[x] = kOn;
        ++white;
      }
    }
  }
  // The mean of the 0/255 mask divided by 255, as the array library gives it.
  const double pixels = double(bgr.rows) * double(bgr.cols);
  // The two 255s need not cancel exactly in floating point, so a plain white / pixels could differ
  // in the last bit.
  m.white_share = (255.0 * double(white) / pixels) / 255.0;
  return m;
}

// The masks are not exclusive: a pixel left of received_x_end can be set in a sent mask and in
// received too.
ShortBubbleMasks short_bubble_masks(const cv::Mat& bgr, const BgrF& bg, int received_x_end) {
  ShortBubbleMasks m{cv::Mat::zeros(bgr.size(), CV_8U), cv::Mat::zeros(bgr.size(), CV_8U),
                     cv::Mat::zeros(bgr.size(), CV_8U)};
  for (int y = 0; y < bgr.rows; ++y) {
    const auto* p = bgr.ptr<cv::Vec3b>(y);
    auto* blue = m.blue.ptr<std::uint8_t>(y);
    auto* green = m.green.ptr<std::uint8_t>(y);
    auto* received = m.received.ptr<std::uint8_t>(y);
    for (int x = 0; x < bgr.cols; ++x) {
      const std::uint8_t b = p[x][0], g = p[x][1], r = p[x][2];
      if (is_sent_blue(b, g, r)) blue[x] = kOn;
      if (is_sent_green(b, g, r)) green[x] = kOn;
      if (x < received_x_end) {
        const float d = background_distance(b, g, r, bg);
        // The upper limit is inclusive here: 90 is kept, while 7 is not.
        if (d > kReceivedMinDistance && !(d > kReceivedMaxDistance)) received[x] = kOn;
      }
    }
  }
  return m;
}

cv::Mat neutral_bubble_mask(const cv::Mat& region, const BgrF& bg) {
  cv::Mat mask = cv::Mat::zeros(region.size(), CV_8U);
  for (int y = 0; y < region.rows; ++y) {
    const auto* p = region.ptr<cv::Vec3b>(y);
    auto* out = mask.ptr<std::uint8_t>(y);
    for (int x = 0; x < region.cols; ++x) {
      const std::uint8_t b = p[x][0], g = p[x][1], r = p[x][2];
      const float d = background_distance(b, g, r, bg);
      // Red and blue are never compared directly, so (b, g, r) = (100, 113, 126) still counts as
      // neutral, though they lie 26 apart.
      const bool neutral = std::abs(float(r) - float(g)) < kNeutralChannelSpread &&
                           std::abs(float(g) - float(b)) < kNeutralChannelSpread;
      if (d > kNeutralMinDistance && d < kNeutralMaxDistance && neutral) out[x] = kOn;
    }
  }
  return mask;
}

}  // namespace kx::chatlens
