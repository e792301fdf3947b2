// One item per thumbnail: of overlapping picture and video items the one
// of highest rank survives (a video named with its duration, then any
// video, then a picture; the larger block between equals).
#pragma once

#include <utility>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// (priority, area): 4 video with a duration, 3 other video, 1 picture, 0 other.
std::pair<int, int> media_item_rank(const PseudoItem& it);
bool media_items_overlap(const PseudoItem& a, const PseudoItem& b);
Items consolidate_overlapping_media(const Items& items);

}  // namespace kx::chatlens
