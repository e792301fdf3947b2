// Sender assignment and rect trims: every received message takes the
// nickname of the nearest nickname row above it, and message rects are cut
// free of the nickname rows around them.
#pragma once

#include <utility>
#include <vector>

#include "chatlens/core/records.hpp"
#include "chatlens/senders/boundaries.hpp"

namespace kx::chatlens {

Items assign_sender_by_boundaries(const Items& items, const SenderBoundaries& boundaries);
PseudoItem trim_item_rect_below_sender_abs(const PseudoItem& it, int sender_bottom_abs, int min_height = 20);
PseudoItem trim_item_rect_above_next_sender_abs(const PseudoItem& it, int sender_top_abs, int min_height = 20);
// The top (screen y) of the next nickname row inside the item, or 0.
int next_sender_top_inside_item(const PseudoItem& it, const SenderBoundaries& boundaries, FPoint origin,
                                const Boxes& boxes = Boxes(), double img_w = 0);
Items trim_left_items_below_sender_rows(const Items& items, const SenderBoundaries& boundaries, FPoint origin,
                                        const Boxes& boxes = Boxes(), double img_w = 0);

}  // namespace kx::chatlens
