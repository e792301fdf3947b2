// Passes that prune items by the column model: text read inside a picture
// (on a media item, touching neither edge column), and items that sit in no
// column their kind allows.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// The centre of `item_rect` lies inside `host_rect` (closed bounds).
bool item_center_inside_rect(FRect item_rect, FRect host_rect);
Items prune_mid_media_mislabels(const Items& items, FPoint origin, double img_w);
Items prune_offcolumn_message_items(const Items& items, FPoint origin, double img_w);

}  // namespace kx::chatlens
