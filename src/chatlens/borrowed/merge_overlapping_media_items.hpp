// Borrowed from item geometry clean-up until its own lands: of overlapping
// picture and video items only the larger survives.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

Items merge_overlapping_media_items(const Items& items);

}  // namespace kx::chatlens
