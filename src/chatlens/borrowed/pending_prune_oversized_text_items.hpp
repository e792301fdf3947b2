// Placeholder for _prune_oversized_text_items (item geometry clean-up),
// which is not built yet: it throws, so a pass list that reaches it fails
// loudly.  Delete this pair when the real function lands, and call that
// instead of pending::prune_oversized_text_items.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens::pending {

Items prune_oversized_text_items(const Items& items);

}  // namespace kx::chatlens::pending
