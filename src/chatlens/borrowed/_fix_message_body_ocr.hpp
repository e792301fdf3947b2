// A message body with white space runs made single blanks and the known
// OCR misreadings repaired; "" for a blank text.
#pragma once

#include "common/pysem/text.hpp"

namespace kx::chatlens {

py::Text fix_message_body_ocr(py::TextView text);

}  // namespace kx::chatlens
