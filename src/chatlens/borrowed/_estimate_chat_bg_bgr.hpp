// The chat area's background colour, estimated from a few samples.
#pragma once

#include <tuple>

#include <opencv2/core.hpp>

namespace kx::chatlens {

// (blue, green, red): the per-channel median of nine pixels on a 3 x 3 grid
// and the mean colours of the left and right edge strips.  The image must
// be 8-bit BGR and at least 3 x 3 pixels.
std::tuple<double, double, double> estimate_chat_bg_bgr(const cv::Mat& bgr);

}  // namespace kx::chatlens
