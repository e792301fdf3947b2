// Placeholder for _merge_items_by_file_cards (file items from file cards),
// which is not built yet: it throws, so a pass list that reaches it fails
// loudly.  Delete this pair when the real function lands, and call that
// instead of pending::merge_items_by_file_cards.
#pragma once

#include <vector>

#include "chatlens/core/records.hpp"

namespace kx::chatlens::pending {

Items merge_items_by_file_cards(const Items& items, const Boxes& boxes, FPoint origin, double img_w, const std::vector<IRect>& file_cards);

}  // namespace kx::chatlens::pending
