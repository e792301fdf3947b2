// Colour statistics of one patch of the screenshot.
#pragma once

#include <map>
#include <string>

#include <opencv2/core.hpp>

namespace kx::chatlens {

// "std" (population, over all channel values), "mean_b", "mean_g",
// "mean_r" and "area" of the patch clamped to the image; all 0.0 when the
// clamped patch is under 2 x 2 pixels.
std::map<std::string, double> patch_stats(const cv::Mat& bgr, int x1, int y1, int x2, int y2);

}  // namespace kx::chatlens
