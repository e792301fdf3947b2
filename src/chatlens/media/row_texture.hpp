// The texture profile of a block: the population standard deviation of the
// grey values of each pixel row (standard BGR-to-grey conversion, 32-bit
// floats), top to bottom.  Low values are flat rows (gaps, backgrounds).
#pragma once

#include <vector>

#include <opencv2/core.hpp>

namespace kx::chatlens {

// Rows y1..y2-1 and columns x1..x2-1, which must lie inside the image.
std::vector<double> grey_row_deviation(const cv::Mat& bgr, int x1, int y1, int x2, int y2);

}  // namespace kx::chatlens
