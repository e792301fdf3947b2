// Pixel copies that turn grabbed frames into contiguous blue-green-red
// images.
#pragma once

#include <cstdint>

#include "pixelseek/image_view.hpp"

namespace kx::pixelseek {

// Copies channels 0, 1, 2 of every pixel into `dst` (rows x cols x 3,
// contiguous), keeping their order.
void copy_first_three(const ImageView& src, std::uint8_t* dst);

// Copies channels 2, 1, 0 of every pixel into `dst`: red-green-blue becomes
// blue-green-red.
void copy_reversed_three(const ImageView& src, std::uint8_t* dst);

}  // namespace kx::pixelseek
