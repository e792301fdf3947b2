// Placeholder for _snap_left_media_to_chat_column (item geometry clean-up),
// which is not built yet: it throws, so a pass list that reaches it fails
// loudly.  Delete this pair when the real function lands, and call that
// instead of pending::snap_left_media_to_chat_column.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens::pending {

Items snap_left_media_to_chat_column(const Items& items, FPoint origin, double img_w);

}  // namespace kx::chatlens::pending
