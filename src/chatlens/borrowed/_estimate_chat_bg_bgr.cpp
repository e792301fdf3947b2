/*
 * Takes the per-channel median of nine grid pixels and two edge strip means, so a few samples that
 * land on text or pictures do not pull the colour away.
 */
#include "chatlens/borrowed/_estimate_chat_bg_bgr.hpp"

#include <algorithm>
#include <array>
#include <vector>

namespace kx::chatlens {
namespace {

using Colour = std::array<double, 3>;

Colour pixel_at(const cv::Mat& bgr, int row, int col) {
  const auto& p = bgr.at<cv::Vec3b>(row, col);
  return {double(p[0]), double(p[1]), double(p[2])};
}

Colour strip_mean(const cv::Mat& bgr, int x1, int x2) {
  const cv::Scalar m = cv::mean(bgr(cv::Range::all(), cv::Range(x1, x2)));
  return {m[0], m[1], m[2]};
}

}  // namespace

std::tuple<double, double, double> estimate_chat_bg_bgr(const cv::Mat& bgr) {
  const int h = bgr.rows, w = bgr.cols;
  std::vector<Colour> samples;
  // The fixed offset of 2 is why the image needs at least three rows and columns.
  for (int row : {2, h / 2, std::max(h - 3, 0)})
    for (int col : {2, w / 2, std::max(w - 3, 0)}) samples.push_back(pixel_at(bgr, row, col));
  // A strip is a fortieth of the width, at least 2 px: 25 px for a width of 1000.
  const int e = std::max(w / 40, 2);
  samples.push_back(strip_mean(bgr, 0, std::min(e, w)));
  samples.push_back(strip_mean(bgr, std::max(w - e, 0), w));
  Colour out{};
  for (int c = 0; c < 3; ++c) {
    std::vector<double> channel;
    for (const auto& s : samples) channel.push_back(s[static_cast<std::size_t>(c)]);
    // Of eleven samples, index 5 is the middle one; a partial sort is enough to place it.
    std::nth_element(channel.begin(), channel.begin() + 5, channel.end());
    out[static_cast<std::size_t>(c)] = channel[5];
  }
  return {out[0], out[1], out[2]};
}

}  // namespace kx::chatlens
