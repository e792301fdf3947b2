// Duplicate and fragment picture/video items over one thumbnail: of two
// that lie over each other the larger block stays, the other is dropped.
#pragma once

#include <optional>

#include "chatlens/items/item_slots.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// The surviving items in input order; nullopt (the input itself) when
// nothing is dropped.
std::optional<ItemSlots> merge_overlapping_media_items_slots(const Items& items);
Items merge_overlapping_media_items(const Items& items);

}  // namespace kx::chatlens
