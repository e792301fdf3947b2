// Borrowed until the flat tree's line passes land: screen-absolute OCR lines
// brought into screenshot pixels.
#pragma once

#include <optional>

#include "chatlens/core/records.hpp"
#include "common/geom.hpp"

namespace kx::chatlens {

Boxes flat_ocr_boxes_to_local(const Boxes& boxes, IPoint origin, std::optional<IPoint> image_size);

}  // namespace kx::chatlens
