// Borrowed until the flat tree's line passes land: whether a box stands in
// the horizontal middle of the view.
#pragma once

#include "chatlens/core/records.hpp"
#include "chatlens/setup/tuning.hpp"

namespace kx::chatlens {

bool flat_ocr_is_absolute_center(const OcrBox& b, double img_w, double max_ratio = k::FLAT_OCR_CENTER_MAX_RATIO,
                                 double max_px = k::FLAT_OCR_CENTER_MAX_PX, double x_origin = 0.0);

}  // namespace kx::chatlens
