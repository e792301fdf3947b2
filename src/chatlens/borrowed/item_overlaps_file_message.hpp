// Borrowed until the recovery code lands: a bubble lies on a file-message item of the list.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

bool item_overlaps_file_message(const Items& items, IRect rect, IPoint origin, double min_iou = 0.08);

}  // namespace kx::chatlens
