#include "pixelseek/pixels.hpp"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace kx::pixelseek {

namespace {
template <bool Reverse>
void copy_three(const ImageView& src, std::uint8_t* dst) {
  const std::ptrdiff_t c = src.channel_step;
  for (long long y = 0; y < src.rows; ++y) {
    const std::uint8_t* p = src.pixel(0, y);
    for (long long x = 0; x < src.cols; ++x, p += src.col_step, dst += 3) {
      if constexpr (Reverse) {
        dst[0] = p[2 * c];
        dst[1] = p[c];
        dst[2] = p[0];
      } else {
        dst[0] = p[0];
        dst[1] = p[c];
        dst[2] = p[2 * c];
      }
    }
  }
}

// Below this many pixels a plain walk is cheaper than setting up OpenCV.
constexpr long long kVectorisedMinPixels = 16384;

// Large images of packed 3- or 4-channel rows, as grabbers deliver them, go
// through OpenCV's vectorised conversion; anything else is walked pixel by
// pixel.
int packed_channels(const ImageView& src) {
  const bool packed = src.channel_step == 1 && (src.col_step == 3 || src.col_step == 4) &&
                      src.row_step >= src.cols * src.col_step && src.rows * src.cols >= kVectorisedMinPixels;
  return packed ? static_cast<int>(src.col_step) : 0;
}

bool convert_packed(const ImageView& src, std::uint8_t* dst, int code_three, int code_four) {
  const int channels = packed_channels(src);
  if (channels == 0) return false;
  const cv::Mat in(static_cast<int>(src.rows), static_cast<int>(src.cols), CV_8UC(channels),
                   const_cast<std::uint8_t*>(src.data), static_cast<std::size_t>(src.row_step));
  cv::Mat out(static_cast<int>(src.rows), static_cast<int>(src.cols), CV_8UC3, dst);
  if (channels == 3 && code_three < 0) {
    in.copyTo(out);
  } else {
    cv::cvtColor(in, out, channels == 3 ? code_three : code_four);
  }
  return true;
}
}  // namespace

void copy_first_three(const ImageView& src, std::uint8_t* dst) {
  if (!convert_packed(src, dst, -1, cv::COLOR_BGRA2BGR)) copy_three<false>(src, dst);
}

void copy_reversed_three(const ImageView& src, std::uint8_t* dst) {
  if (!convert_packed(src, dst, cv::COLOR_RGB2BGR, cv::COLOR_RGBA2BGR)) copy_three<true>(src, dst);
}

}  // namespace kx::pixelseek
