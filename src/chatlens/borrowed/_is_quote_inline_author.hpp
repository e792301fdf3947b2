// Borrowed until the quote passes land: an "author:" line of a quote block.
#pragma once

#include "common/pysem/text.hpp"

namespace kx::chatlens {

bool is_quote_inline_author(py::TextView text, py::TextView item_name = U"");

}  // namespace kx::chatlens
