// Validation of the image arrays the analyser's pixel rules read.
#pragma once

#include <opencv2/core.hpp>

namespace kx::chatlens {

// An H x W x 3 8-bit image, or std::invalid_argument naming `what`.
void require_bgr_image(const cv::Mat& image, const char* what);
// As require_bgr_image, but an empty image (None) passes.
void require_bgr_image_or_none(const cv::Mat& image, const char* what);

}  // namespace kx::chatlens
