// Borrowed until the flat tree's line passes land: a file card's icon letter
// or document-type word as OCR reads it.
#pragma once

#include "common/pysem/text.hpp"

namespace kx::chatlens {

bool flat_ocr_is_file_icon_token(py::TextView text);

}  // namespace kx::chatlens
