// Screenshot pixels as the analysers take them: an H x W x 3 array of 8-bit
// values in blue, green, red order, converted once at the entry point.
#pragma once

#include <opencv2/core.hpp>

namespace kx::chatlens {

// A new BGR image from an 8-bit image in its own channel order: one channel
// (grey), three (red, green, blue) or four (red, green, blue, alpha; the
// alpha is dropped).  Anything else raises std::invalid_argument naming
// what it accepts; the source is never changed.
cv::Mat to_bgr_image(const cv::Mat& src);

// The same conversion written into `dst`, a matrix of src's size and three
// 8-bit channels (such as a band of rows of a larger image).
void to_bgr_rows(const cv::Mat& src, cv::Mat& dst);

}  // namespace kx::chatlens
