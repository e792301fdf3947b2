// Placeholder for _attach_sender_labels (sender attribution and file cards),
// which is not built yet: it throws, so a pass list that reaches it fails
// loudly.  Delete this pair when the real function lands, and call that
// instead of pending::attach_sender_labels.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens::pending {

Items attach_sender_labels(const Items& items);

}  // namespace kx::chatlens::pending
