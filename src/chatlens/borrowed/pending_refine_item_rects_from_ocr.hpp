// Placeholder for _refine_item_rects_from_ocr (sender attribution and file cards),
// which is not built yet: it throws, so a pass list that reaches it fails
// loudly.  Delete this pair when the real function lands, and call that
// instead of pending::refine_item_rects_from_ocr.
#pragma once

#include <vector>

#include "chatlens/core/records.hpp"

namespace kx::chatlens::pending {

Items refine_item_rects_from_ocr(const Items& items, const Boxes& boxes, FPoint origin, double img_w, const std::vector<IRect>& file_cards);

}  // namespace kx::chatlens::pending
