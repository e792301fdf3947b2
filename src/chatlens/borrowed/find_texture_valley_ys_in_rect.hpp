// Borrowed from item geometry clean-up until its own lands: the middle rows
// of low-texture horizontal bands (message gaps, nickname rows) inside a
// tall local block, ascending.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "common/geom.hpp"

namespace kx::chatlens {

std::vector<int> find_texture_valley_ys_in_rect(const cv::Mat& bgr, FRect rect);

}  // namespace kx::chatlens
