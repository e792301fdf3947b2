// Borrowed until the sender-attribution code lands: max(w, 0) * max(h, 0) of a rect.
#pragma once

#include "common/geom.hpp"

namespace kx::chatlens {

int bbox_area(IRect rect);

}  // namespace kx::chatlens
