// Placeholder until the geometry clean-up lands (raises): every side set by the three-column layout.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

Items normalize_layout_sides(const Items& items, IPoint origin, int img_w);

}  // namespace kx::chatlens
