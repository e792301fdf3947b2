// The Name without quote tails that OCR glued on (a duration or a bracket read
// as the quoted author, a lone "引用", a fixed contact name at the end).
#pragma once

#include "common/pysem/text.hpp"

namespace kx::chatlens {

py::Text strip_spurious_quote_suffix(py::TextView name);

}  // namespace kx::chatlens
