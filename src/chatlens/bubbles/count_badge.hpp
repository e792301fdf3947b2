// The count badge (one to three digits) over a media block.
#pragma once

#include <optional>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// The number of the smallest one-to-three-digit line that fits the badge
// size (at most 0.35 of the block's width and height) with its centre within
// 4 px of the block; nullopt when there is none or it reads zero.  A box
// without text reads as empty.
std::optional<int> extract_count_badge(const Boxes& ocr_boxes, FRect rect);

}  // namespace kx::chatlens
