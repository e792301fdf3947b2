// Placeholder until the geometry clean-up lands (raises): of overlapping picture and video items the largest kept.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

Items merge_overlapping_media_items(const Items& items);

}  // namespace kx::chatlens
