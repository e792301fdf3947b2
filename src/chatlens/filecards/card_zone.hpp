// The zone a file card takes with its icon column, and items that are only
// the card's icon read as a number.
#pragma once

#include "chatlens/items/pass_result.hpp"
#include "chatlens/filecards/card_signals.hpp"

namespace kx::chatlens {

// The card grown to the right by max(int(w * 0.3), 56) and above and below
// by max(int(h * 0.12), 6); the left edge stays.
IRect expanded_file_card_rect(IRect card);
// The point lies in the rect grown by `pad`, edges included.
bool point_in_local_rect(double px, double py, FRect rect, int pad = 0);
// The rect's centre lies in some card's zone (or card, unexpanded).
bool rect_in_file_card_zone(FRect rect, const Cards& file_cards, bool expanded = true);
// A small item named with one to three digits or with a file type ("PDF")
// lying on a card's zone, or a right item in a card's icon column.  `img_w`
// is not read.
bool is_spurious_file_icon_item(const PseudoItem& it, const Cards& file_cards, FPoint origin, int img_w);

PassResult prune_file_icon_spurious_pass(const Items& items, const Cards& file_cards, FPoint origin, int img_w);
Items prune_file_icon_spurious_items(const Items& items, const Cards& file_cards, FPoint origin, int img_w);

}  // namespace kx::chatlens
