// Borrowed until the flat tree's line passes land: rows that read as a file
// card (a file name, with a size or among at most four texts).
#pragma once

#include <vector>

#include "common/pysem/text.hpp"

namespace kx::chatlens {

// `texts`: the rows' texts, stripped, empty ones left out.
bool flat_ocr_rows_look_like_file_card(const std::vector<py::Text>& texts);

}  // namespace kx::chatlens
