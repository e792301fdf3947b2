// The OCR lines whose centre lies within the rect's rows grown by `y_pad` and
// whose span touches its columns grown by `x_pad`, in input order.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

Boxes boxes_in_rect(const Boxes& boxes, IRect rect, int y_pad = 6, int x_pad = 8);

}  // namespace kx::chatlens
