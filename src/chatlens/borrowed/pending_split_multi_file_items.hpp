// Placeholder for _split_multi_file_items (file items from file cards),
// which is not built yet: it throws, so a pass list that reaches it fails
// loudly.  Delete this pair when the real function lands, and call that
// instead of pending::split_multi_file_items.
#pragma once

#include <vector>

#include "chatlens/core/records.hpp"

namespace kx::chatlens::pending {

Items split_multi_file_items(const Items& items, const Boxes& boxes, FPoint origin, double img_w, const std::vector<IRect>& file_cards);

}  // namespace kx::chatlens::pending
