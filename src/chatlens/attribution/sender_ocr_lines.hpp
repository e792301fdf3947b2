// Nickname lines read by OCR right above a received item or inside the top
// strip of a tall one, and a picture's rect cut below a nickname line that
// the block detector swallowed.
#pragma once

#include "chatlens/attribution/sender_scan.hpp"

namespace kx::chatlens {

// The nickname line whose bottom lies nearest above the left item's top
// (then leftmost, then longest), or "".
Text find_sender_ocr_above_item(SenderScan& scan, const PseudoItem& it);
// The leftmost (then longest) nickname line in the top strip of a left item
// at least 44 px high, or "".
Text find_sender_in_item_top_strip(SenderScan& scan, const PseudoItem& it);

Text find_sender_ocr_above_item(const Boxes& boxes, const PseudoItem& it, FPoint origin, int img_w);
Text find_sender_in_item_top_strip(const PseudoItem& it, const Boxes& boxes, FPoint origin, int img_w);
// `it` itself, or a copy whose top lies 3 px below the nickname line's
// bottom (local `sender_bottom_local`) when more than 20 px of height remain.
PseudoItem trim_media_rect_below_sender(const PseudoItem& it, FPoint origin, double sender_bottom_local);

}  // namespace kx::chatlens
