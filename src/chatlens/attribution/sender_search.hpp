// The sender of one received message, looked for among the items above it:
// a sender row directly above, a sender row or OCR nickname line in the gap
// above, and the sender row heading its burst.
//
// Each search has a form over a `SenderScan` (for the passes, which ask for
// every message of one list) and the one-call form of the module function.
#pragma once

#include "chatlens/attribution/sender_scan.hpp"

namespace kx::chatlens {

// Whether a sender row or an OCR nickname line lies in the gap between
// items[lower_idx] (above) and items[upper_idx] (below).
bool gap_between_items_has_sender(SenderScan& scan, std::size_t lower_idx, std::size_t upper_idx);
// The first message of the burst of received messages that ends at `idx`.
int burst_head_index(SenderScan& scan, int idx);
// The sender of the sender row directly above items[idx], with at most
// pictures, videos, media or other sides' items between; "" otherwise.
Text sender_row_directly_above_item(SenderScan& scan, int idx, int max_gap);
// The sender in the gap between items[idx] and the previous left message.
Text find_sender_in_message_gap(SenderScan& scan, int idx);
// The three places in turn: directly above, the gap, the burst's head.
Text nearest_sender_above_in_items(SenderScan& scan, int idx);

// Module functions (Python index rules: `lower_idx`/`upper_idx` may count
// from the end; `idx` past the list is an index error where it is read).
bool gap_between_items_has_sender(const Items& items, const Boxes& boxes, int lower_idx, int upper_idx,
                                  FPoint origin, int img_w);
int burst_head_index(const Items& items, int idx, const Boxes& boxes, FPoint origin, int img_w);
Text sender_row_directly_above_item(const Items& items, int idx, int max_gap);
Text find_sender_in_message_gap(const Items& items, int idx, const Boxes& boxes, FPoint origin, int img_w);
Text find_sender_ocr_in_inter_message_gap(const Boxes& boxes, const Items& items, int idx, FPoint origin, int img_w);
Text nearest_sender_above_in_items(const Items& items, int idx, const Boxes& boxes, FPoint origin, int img_w);

}  // namespace kx::chatlens
