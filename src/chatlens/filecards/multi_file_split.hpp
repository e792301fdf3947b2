// An item whose name holds several "file name + size" pairs (OCR folded the
// texts of neighbouring file cards into one) split into one item per file,
// each placed where its name was read or on its file card.
#pragma once

#include <optional>

#include "chatlens/items/pass_result.hpp"
#include "chatlens/filecards/card_signals.hpp"

namespace kx::chatlens {

// The items for the entries, or nullopt to leave the item as it is: fewer
// than two entries, an entry placed nowhere, or two entries placed on one
// rect (a split would lose a file there).
std::optional<Items> split_multi_file_parts(const PseudoItem& it, const Boxes& boxes, FPoint origin, int img_w,
                                            const Cards& file_cards);
Items split_multi_file_item(const PseudoItem& it, const Boxes& boxes = {}, FPoint origin = {0.0, 0.0},
                            int img_w = 0, const Cards& file_cards = {});

PassResult split_multi_file_pass(const Items& items, const Boxes& boxes, FPoint origin, int img_w,
                                 const Cards& file_cards);
Items split_multi_file_items(const Items& items, const Boxes& boxes = {}, FPoint origin = {0.0, 0.0},
                             int img_w = 0, const Cards& file_cards = {});

}  // namespace kx::chatlens
