// The colour tests of chat bubbles, each mask built in one pass over the
// pixels.  Colours are blue, green, red; the background estimate is taken
// in 32-bit floats.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/core/hal/intrin.hpp>

#include "chatlens/core/colour.hpp"

namespace kx::chatlens {

// A sent (green) bubble pixel.  The sums red + 16 and blue + 16 are formed
// in 8 bits and wrap around, as the screenshot's own 8-bit planes do: a blue
// of 240 or more wraps to 0..15, so pale blue pixels pass as well.
inline bool is_sent_green(std::uint8_t b, std::uint8_t g, std::uint8_t r) {
  const auto red16 = static_cast<std::uint8_t>(r + 16);
  const auto blue16 = static_cast<std::uint8_t>(b + 16);
  return g > 150 && g > red16 && g > blue16 && r < 215;
}

// A sent (light blue) bubble pixel; b - r is signed.
inline bool is_sent_blue(std::uint8_t b, std::uint8_t g, std::uint8_t r) {
  return int(b) - int(r) > 18 && b > 195 && g > 175 && r > 140;
}

#if CV_SIMD128
// The same tests of sixteen pixels at once, given as blue, green and red
// planes: 0xFF in the lanes of the pixels that pass.
cv::v_uint8x16 sent_green_lanes(const cv::v_uint8x16& b, const cv::v_uint8x16& g, const cv::v_uint8x16& r);
cv::v_uint8x16 sent_blue_lanes(const cv::v_uint8x16& b, const cv::v_uint8x16& g, const cv::v_uint8x16& r);
#endif

// An exact colour as one 24-bit key (blue in the high byte).
inline std::uint32_t colour_key(const cv::Vec3b& p) {
  return (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
}

// The summed channel difference of two colours.
inline int colour_distance(const cv::Vec3b& a, const cv::Vec3b& b) {
  return std::abs(int(a[0]) - int(b[0])) + std::abs(int(a[1]) - int(b[1])) + std::abs(int(a[2]) - int(b[2]));
}

// A pixel shows the fill when it lies within the tolerance of the fill and
// nearer the fill than the background: a near-white fill on a light
// background can lie within one tolerance of both.
struct FillPixels {
  cv::Vec3b fill, background;
  float tolerance;

  bool operator()(const cv::Vec3b& p) const {
    const float to_fill = static_cast<float>(colour_distance(p, fill));
    return to_fill <= tolerance && to_fill < static_cast<float>(colour_distance(p, background));
  }
};

inline BgrF to_bgrf(const cv::Vec3b& p) { return {float(p[0]), float(p[1]), float(p[2])}; }
// The per-channel median of `pixels` (not empty).
inline cv::Vec3b median_colour(std::vector<cv::Vec3b> pixels) {
  cv::Vec3b out;
  for (int c = 0; c < 3; ++c) {
    const auto mid = pixels.begin() + static_cast<std::ptrdiff_t>(pixels.size() / 2);
    std::nth_element(pixels.begin(), mid, pixels.end(),
                     [c](const cv::Vec3b& l, const cv::Vec3b& r) { return l[c] < r[c]; });
    out[c] = (*mid)[c];
  }
  return out;
}

// A float colour as the nearest 8-bit pixel, clamped to 0..255.
inline cv::Vec3b to_pixel(const BgrF& c) {
  return {cv::saturate_cast<std::uint8_t>(c.b), cv::saturate_cast<std::uint8_t>(c.g),
          cv::saturate_cast<std::uint8_t>(c.r)};
}

// Summed absolute difference of a pixel from the background, in float32.
inline float background_distance(std::uint8_t b, std::uint8_t g, std::uint8_t r, const BgrF& bg) {
  return colour_gap(b, g, r, bg);
}

// The masks of the bubble colours, each of the image's size; a detector
// builds one at a time and lets it go before the next.
// Sent bubbles: green, or light blue.
cv::Mat sent_green_mask(const cv::Mat& bgr);
cv::Mat sent_blue_mask(const cv::Mat& bgr);

// White bubbles brighter than the background; `share` is the fraction of
// all pixels the mask marks.
struct WhiteMask {
  cv::Mat mask;
  double share = 0.0;
};
WhiteMask white_bubble_mask(const cv::Mat& bgr, const BgrF& bg);

// Pixels whose summed distance from the background (background_distance)
// is above `above` and at most `at_most`, left of `x_end`.
cv::Mat background_band_mask(const cv::Mat& bgr, const BgrF& bg, float above, float at_most, int x_end);

// Received bubbles (slightly off the background) left of `received_x_end`.
cv::Mat received_bubble_mask(const cv::Mat& bgr, const BgrF& bg, int received_x_end);

// Grey received bubble pixels of a region: off the background by more than
// 5 and less than 110 and nearly neutral in colour.
cv::Mat neutral_bubble_mask(const cv::Mat& region, const BgrF& bg);

}  // namespace kx::chatlens
