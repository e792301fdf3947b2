// Borrowed until the item-repair code lands: the rect's centre lies in a file card (grown by its icon column).
#pragma once

#include <vector>

#include "common/geom.hpp"

namespace kx::chatlens {

bool rect_in_file_card_zone(IRect rect, const std::vector<IRect>& file_cards, bool expanded = true);

}  // namespace kx::chatlens
