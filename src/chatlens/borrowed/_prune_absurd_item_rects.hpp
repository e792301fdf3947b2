// Placeholder until the geometry clean-up lands (raises): items far larger than one message can be dropped.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

Items prune_absurd_item_rects(const Items& items, int img_h);

}  // namespace kx::chatlens
