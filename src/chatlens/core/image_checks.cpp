/*
 * Checks only an image's header, never its pixels; the lenient check defers to the strict one.
 */
#include "chatlens/core/image_checks.hpp"

#include <stdexcept>
#include <string>

namespace kx::chatlens {

// Tests dims because a Mat of more than two dimensions has rows and cols of -1.
void require_bgr_image(const cv::Mat& image, const char* what) {
  if (image.type() != CV_8UC3 || image.dims != 2 || image.empty())
    throw std::invalid_argument(std::string(what) + " must be an H x W x 3 array of 8-bit values");
}

// Emptiness is tested first, as the strict check throws on it.
void require_bgr_image_or_none(const cv::Mat& image, const char* what) {
  if (!image.empty()) require_bgr_image(image, what);
}

}  // namespace kx::chatlens
