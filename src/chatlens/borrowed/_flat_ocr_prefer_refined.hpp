// Borrowed until the flat tree's line passes land: whether a band re-reading
// should replace a box's text.
#pragma once

#include "common/pysem/text.hpp"

namespace kx::chatlens {

bool flat_ocr_prefer_refined(py::TextView orig, py::TextView refined);

}  // namespace kx::chatlens
