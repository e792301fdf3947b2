// Placeholder for _normalize_layout_sides (item geometry clean-up),
// which is not built yet: it throws, so a pass list that reaches it fails
// loudly.  Delete this pair when the real function lands, and call that
// instead of pending::normalize_layout_sides.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens::pending {

Items normalize_layout_sides(const Items& items, FPoint origin, double img_w);

}  // namespace kx::chatlens::pending
