// A one-character reading repaired into the short reply it stands for
// ("区" -> "对"); any text comes back stripped.
#pragma once

#include "common/pysem/text.hpp"

namespace kx::chatlens {

py::Text normalize_short_reply_ocr(py::TextView text);

}  // namespace kx::chatlens
