// The OCR lines of a bubble's core: not its nickname row above, not a count
// badge at its left.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

Boxes ocr_inside_bubble_core(const Boxes& boxes, IRect rect);

}  // namespace kx::chatlens
