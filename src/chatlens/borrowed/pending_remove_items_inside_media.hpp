// Placeholder for _remove_items_inside_media (sender attribution and file cards),
// which is not built yet: it throws, so a pass list that reaches it fails
// loudly.  Delete this pair when the real function lands, and call that
// instead of pending::remove_items_inside_media.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens::pending {

Items remove_items_inside_media(const Items& items);

}  // namespace kx::chatlens::pending
