// Borrowed until the flat tree's line passes land: a sender line in one of
// the "@" forms (external contact "… @微信", enterprise member).
#pragma once

#include "common/pysem/text.hpp"

namespace kx::chatlens {

bool flat_ocr_is_at_sender_text(py::TextView text);

}  // namespace kx::chatlens
