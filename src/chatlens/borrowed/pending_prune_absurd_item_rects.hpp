// Placeholder for _prune_absurd_item_rects (item geometry clean-up),
// which is not built yet: it throws, so a pass list that reaches it fails
// loudly.  Delete this pair when the real function lands, and call that
// instead of pending::prune_absurd_item_rects.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens::pending {

Items prune_absurd_item_rects(const Items& items, double img_h);

}  // namespace kx::chatlens::pending
