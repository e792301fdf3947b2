// Placeholder for _assign_nearest_sender_to_left_items (sender attribution and file cards),
// which is not built yet: it throws, so a pass list that reaches it fails
// loudly.  Delete this pair when the real function lands, and call that
// instead of pending::assign_nearest_sender_to_left_items.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens::pending {

Items assign_nearest_sender_to_left_items(const Items& items, const Boxes& boxes, FPoint origin, double img_w);

}  // namespace kx::chatlens::pending
