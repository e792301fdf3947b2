// Borrowed until the flat tree's line passes land: a "… @微信" nickname and
// the body text OCR glued to it, split apart.
#pragma once

#include <utility>

#include "common/pysem/text.hpp"

namespace kx::chatlens {

std::pair<py::Text, py::Text> flat_ocr_split_glued_sender_body(py::TextView text);

}  // namespace kx::chatlens
