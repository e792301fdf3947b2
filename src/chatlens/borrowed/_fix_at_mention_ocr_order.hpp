// Borrowed until the flat tree's line passes land: "name@" as OCR reads a
// mention, put back as "@name".
#pragma once

#include "common/pysem/text.hpp"

namespace kx::chatlens {

py::Text fix_at_mention_ocr_order(py::TextView text);

}  // namespace kx::chatlens
