#include "chatlens/tree/image_intake.hpp"

#include <stdexcept>

#include <opencv2/imgproc.hpp>

namespace kx::chatlens {

cv::Mat to_bgr_image(const cv::Mat& src) {
  if (src.empty() || src.dims != 2 || src.depth() != CV_8U)
    throw std::invalid_argument("an image must be a non-empty 8-bit array of H x W or H x W x channels");
  cv::Mat out;
  switch (src.channels()) {
    case 1: cv::cvtColor(src, out, cv::COLOR_GRAY2BGR); break;
    case 3: cv::cvtColor(src, out, cv::COLOR_RGB2BGR); break;
    case 4: cv::cvtColor(src, out, cv::COLOR_RGBA2BGR); break;
    default:
      throw std::invalid_argument("an image array must have 1, 3 or 4 channels (grey, RGB or RGBA)");
  }
  return out;
}

}  // namespace kx::chatlens
