// A read-only view of an 8-bit image with at least three channels, laid out
// with arbitrary byte strides (a NumPy array, a slice of one, or a cv::Mat),
// so that scans read the caller's pixels without copying them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kx::pixelseek {

struct ImageView {
  const std::uint8_t* data = nullptr;
  long long rows = 0, cols = 0;
  std::ptrdiff_t row_step = 0;      // bytes from one row to the next
  std::ptrdiff_t col_step = 0;      // bytes from one pixel to the next
  std::ptrdiff_t channel_step = 1;  // bytes from one channel to the next

  const std::uint8_t* pixel(long long x, long long y) const {
    return data + y * row_step + x * col_step;
  }
  int blue(const std::uint8_t* p) const { return p[0]; }
  int green(const std::uint8_t* p) const { return p[channel_step]; }
  int red(const std::uint8_t* p) const { return p[2 * channel_step]; }
  bool empty() const { return rows <= 0 || cols <= 0; }
};

}  // namespace kx::pixelseek
