// Message rects tightened to the OCR lines that carry their own text, or to
// their file card, unless the new rect is implausible.
#pragma once

#include "chatlens/items/pass_result.hpp"
#include "chatlens/filecards/card_signals.hpp"

namespace kx::chatlens {

PassResult refine_item_rects_pass(const Items& items, const Boxes& boxes, FPoint origin, int img_w,
                                  const Cards& file_cards);
Items refine_item_rects_from_ocr(const Items& items, const Boxes& boxes, FPoint origin, int img_w,
                                 const Cards& file_cards = {});

}  // namespace kx::chatlens
