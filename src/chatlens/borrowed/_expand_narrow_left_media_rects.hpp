// Placeholder until the message item repairs lands (raises): narrow left pictures widened to the bubble column.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

Items expand_narrow_left_media_rects(const Items& items, FPoint origin, double img_w, const Boxes& boxes = {});

}  // namespace kx::chatlens
