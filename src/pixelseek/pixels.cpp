#include "pixelseek/pixels.hpp"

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
}  // namespace

void copy_first_three(const ImageView& src, std::uint8_t* dst) { copy_three<false>(src, dst); }

void copy_reversed_three(const ImageView& src, std::uint8_t* dst) { copy_three<true>(src, dst); }

}  // namespace kx::pixelseek
