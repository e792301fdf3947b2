/*
 * Turns a grey, RGB or RGBA screenshot into 8-bit BGR, either as a new matrix or into rows the
 * caller owns; both paths take their validation and conversion code from `bgr_conversion`.
 */
#include "chatlens/tree/image_intake.hpp"

#include <stdexcept>

#include <opencv2/imgproc.hpp>

namespace kx::chatlens {
namespace {

// The colour conversion that makes BGR of the source's channels.
int bgr_conversion(const cv::Mat& src) {
  if (src.empty() || src.dims != 2 || src.depth() != CV_8U)
    throw std::invalid_argument("an image must be a non-empty 8-bit array of H x W or H x W x channels");
  switch (src.channels()) {
    case 1: return cv::COLOR_GRAY2BGR;
    case 3: return cv::COLOR_RGB2BGR;
    case 4: return cv::COLOR_RGBA2BGR;
    default:
      throw std::invalid_argument("an image array must have 1, 3 or 4 channels (grey, RGB or RGBA)");
  }
}

}  // namespace

cv::Mat to_bgr_image(const cv::Mat& src) {
  cv::Mat out;
  cv::cvtColor(src, out, bgr_conversion(src));
  return out;
}

void to_bgr_rows(const cv::Mat& src, cv::Mat& dst) {
  const int code = bgr_conversion(src);
  // cvtColor reallocates a destination of another size or type, which would leave the caller's
  // band of rows unwritten, so a mismatch throws first.
  if (dst.size() != src.size() || dst.type() != CV_8UC3)
    throw std::invalid_argument("the BGR rows must have the source's size and three 8-bit channels");
  cv::cvtColor(src, dst, code);
}

}  // namespace kx::chatlens
