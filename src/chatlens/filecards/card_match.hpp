// The file card nearest to an item's height, on the item's side.
#pragma once

#include <optional>

#include "chatlens/filecards/card_signals.hpp"

namespace kx::chatlens {

// The card (local) whose centre row is nearest to `cy_local`, within
// `max_dy`, fitting `side`; the earlier of two equally near.
std::optional<IRect> match_nearest_file_card(double cy_local, const Cards& cards, TextView side = U"", int img_w = 0,
                                             double max_dy = 55);
// That card for the item (its own centre row unless `cy_local` is given),
// in screen pixels.
std::optional<IRect> file_card_rect_for_item(const PseudoItem& it, const Cards& cards, FPoint origin, int img_w,
                                             std::optional<double> cy_local = std::nullopt);

}  // namespace kx::chatlens
