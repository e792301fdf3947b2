// Borrowed until the flat tree's line passes land: the author line of a
// quote block ("author: inline text") and the author test behind it.
#pragma once

#include <optional>
#include <utility>

#include "common/pysem/text.hpp"

namespace kx::chatlens {

bool flat_ocr_bad_quote_author(py::TextView author);
std::optional<std::pair<py::Text, py::Text>> flat_ocr_parse_quote_author_line(py::TextView text);

}  // namespace kx::chatlens
