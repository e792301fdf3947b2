// Borrowed until the recovery code lands: a bubble's bottom moved above a time or notice line that starts inside it.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

IRect trim_short_bubble_rect_before_below_ocr(IRect rect, const Boxes& boxes, int img_w);

}  // namespace kx::chatlens
