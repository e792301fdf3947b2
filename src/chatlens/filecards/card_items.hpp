// Exactly one file message item per valid file card: added where no item
// covers a card, and made of the fragments (name, size, icon digit or
// letter) that OCR left on it.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/items/pass_result.hpp"
#include "chatlens/filecards/card_signals.hpp"

namespace kx::chatlens {

// The item's local centre lies in the card (or its zone) grown by 8 px.
bool item_center_in_card(const PseudoItem& it, IRect card, FPoint origin, bool expanded = false);
// A file name, size, icon digits (one to three) or icon letter.
bool is_file_card_fragment_name(TextView name);

PassResult ensure_file_items_pass(const Items& items, const Boxes& boxes, FPoint origin, int img_w,
                                  const Cards& file_cards);
PassResult merge_items_by_file_cards_pass(const Items& items, const Boxes& boxes, FPoint origin, int img_w,
                                          const Cards& file_cards);

Items ensure_file_items_from_cards(const Items& items, const Boxes& boxes, FPoint origin, int img_w,
                                   const Cards& file_cards);
Items merge_items_by_file_cards(const Items& items, const Boxes& boxes, FPoint origin, int img_w,
                                const Cards& file_cards);

// A file card that runs into the view's top or bottom edge is cut by it, no
// whole file message: a file message item touching the edge is dropped, and
// so is a message item on a sheet the edge cuts that shows none of the body
// text's ink (the size line and icon of a card whose name the top edge
// hides, a transcript's completion mark).  All stay without a screenshot.
Items prune_file_cards_cut_by_view_edges(const Items& items, const cv::Mat& image, FPoint origin);

}  // namespace kx::chatlens
