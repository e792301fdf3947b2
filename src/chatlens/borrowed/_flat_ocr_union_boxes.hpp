// Borrowed until the flat tree's line passes land: one box around several.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// std::invalid_argument for no boxes.
OcrBox flat_ocr_union_boxes(const Boxes& boxes, py::TextView text, double score);

}  // namespace kx::chatlens
