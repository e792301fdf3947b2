// Borrowed until the flat tree's line passes land: a line that may be a
// nickname of the sender column.
#pragma once

#include "common/pysem/text.hpp"

namespace kx::chatlens {

bool flat_ocr_is_sender_candidate(py::TextView text);

}  // namespace kx::chatlens
