// Borrowed until the flat tree's line passes land: x of the left sender column.
#pragma once

#include "chatlens/core/records.hpp"
#include "chatlens/setup/tuning.hpp"

namespace kx::chatlens {

double flat_ocr_estimate_left_col_x(const Boxes& boxes, double tol = k::FLAT_OCR_LEFT_COL_TOL);

}  // namespace kx::chatlens
