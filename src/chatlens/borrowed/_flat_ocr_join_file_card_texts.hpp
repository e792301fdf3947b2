// Borrowed until the flat tree's line passes land: a file card's message
// text, its name and size without the icon letter.
#pragma once

#include <vector>

#include "common/pysem/text.hpp"

namespace kx::chatlens {

py::Text flat_ocr_join_file_card_texts(const std::vector<py::Text>& texts);

}  // namespace kx::chatlens
