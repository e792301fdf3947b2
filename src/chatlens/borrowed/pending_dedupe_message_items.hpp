// Placeholder for _dedupe_message_items (sender attribution and file cards),
// which is not built yet: it throws, so a pass list that reaches it fails
// loudly.  Delete this pair when the real function lands, and call that
// instead of pending::dedupe_message_items.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens::pending {

Items dedupe_message_items(const Items& items);

}  // namespace kx::chatlens::pending
