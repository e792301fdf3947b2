// Borrowed until the flat tree's line passes land: a line that is never a
// sender nickname (voice bits, replies, times, notices, files, sentences).
#pragma once

#include "common/pysem/text.hpp"

namespace kx::chatlens {

bool flat_ocr_reject_as_sender(py::TextView text);

}  // namespace kx::chatlens
