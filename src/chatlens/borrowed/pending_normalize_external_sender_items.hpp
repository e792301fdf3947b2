// Placeholder for _normalize_external_sender_items (file items from file cards),
// which is not built yet: it throws, so a pass list that reaches it fails
// loudly.  Delete this pair when the real function lands, and call that
// instead of pending::normalize_external_sender_items.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens::pending {

Items normalize_external_sender_items(const Items& items);

}  // namespace kx::chatlens::pending
