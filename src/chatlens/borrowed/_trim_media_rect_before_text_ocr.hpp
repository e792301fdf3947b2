// A media rect (local) cut above a text bubble that it swallowed at its
// bottom; never enlarged.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

IRect trim_media_rect_before_text_ocr(IRect rect, const Boxes& boxes, int img_w);

}  // namespace kx::chatlens
