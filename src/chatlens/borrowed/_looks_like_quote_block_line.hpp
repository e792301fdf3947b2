// Borrowed until the quote passes land: a line of a quote block.
#pragma once

#include "common/pysem/text.hpp"

namespace kx::chatlens {

bool looks_like_quote_block_line(py::TextView text);

}  // namespace kx::chatlens
