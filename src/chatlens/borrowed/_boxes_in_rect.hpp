// The OCR lines that lie on a local rect, with a little slack.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// The boxes, in input order, whose centre row lies within the rect's rows
// grown by `y_pad` and whose columns reach within `x_pad` of its columns.
Boxes boxes_in_rect(const Boxes& boxes, IRect rect, int y_pad = 6, int x_pad = 8);

}  // namespace kx::chatlens
