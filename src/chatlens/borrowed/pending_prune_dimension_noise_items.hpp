// Placeholder for _prune_dimension_noise_items (missing-message recovery),
// which is not built yet: it throws, so a pass list that reaches it fails
// loudly.  Delete this pair when the real function lands, and call that
// instead of pending::prune_dimension_noise_items.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens::pending {

Items prune_dimension_noise_items(const Items& items);

}  // namespace kx::chatlens::pending
