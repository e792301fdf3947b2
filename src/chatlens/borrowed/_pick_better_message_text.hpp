// The better of two readings of one message (the item's own first); ties go
// to the own reading.  Both come back cleaned.
#pragma once

#include "common/pysem/text.hpp"

namespace kx::chatlens {

py::Text pick_better_message_text(py::TextView original, py::TextView crop);

}  // namespace kx::chatlens
