// Placeholder until the missing-message recovery lands (raises): resolution labels dropped.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

Items prune_dimension_noise_items(const Items& items);

}  // namespace kx::chatlens
