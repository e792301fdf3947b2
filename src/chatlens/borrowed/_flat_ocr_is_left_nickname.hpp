// Borrowed until the flat tree's line passes land: a nickname line of the
// left sender column.
#pragma once

#include "chatlens/setup/tuning.hpp"
#include "common/pysem/text.hpp"

namespace kx::chatlens {

bool flat_ocr_is_left_nickname(py::TextView text, double x1, double left_x, double tol = k::FLAT_OCR_LEFT_COL_TOL);

}  // namespace kx::chatlens
