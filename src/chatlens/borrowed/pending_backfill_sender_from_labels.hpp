// Placeholder for _backfill_sender_from_labels (sender attribution and file cards),
// which is not built yet: it throws, so a pass list that reaches it fails
// loudly.  Delete this pair when the real function lands, and call that
// instead of pending::backfill_sender_from_labels.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens::pending {

Items backfill_sender_from_labels(const Items& items, const Boxes& boxes, FPoint origin, double img_w);

}  // namespace kx::chatlens::pending
