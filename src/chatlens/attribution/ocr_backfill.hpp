// Senders filled in or corrected from OCR nickname lines that no sender row
// stands for, and picture rects cut below a nickname line they swallowed.
#pragma once

#include "chatlens/items/pass_result.hpp"

namespace kx::chatlens {

PassResult backfill_sender_from_ocr_pass(const Items& items, const Boxes& boxes, FPoint origin, int img_w);
Items backfill_sender_from_ocr_boxes(const Items& items, const Boxes& boxes, FPoint origin, int img_w);

}  // namespace kx::chatlens
