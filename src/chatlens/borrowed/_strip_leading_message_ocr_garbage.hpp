// A message text without a clock time, a fixed display name or a stray
// bracket that OCR read in front of it.
#pragma once

#include "common/pysem/text.hpp"

namespace kx::chatlens {

py::Text strip_leading_message_ocr_garbage(py::TextView name);

}  // namespace kx::chatlens
