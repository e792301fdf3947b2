// Placeholder for _prune_file_icon_spurious_items (file items from file cards),
// which is not built yet: it throws, so a pass list that reaches it fails
// loudly.  Delete this pair when the real function lands, and call that
// instead of pending::prune_file_icon_spurious_items.
#pragma once

#include <vector>

#include "chatlens/core/records.hpp"

namespace kx::chatlens::pending {

Items prune_file_icon_spurious_items(const Items& items, const std::vector<IRect>& file_cards, FPoint origin, double img_w);

}  // namespace kx::chatlens::pending
