// Two text tests of quote blocks that the sender rules ask: an author line
// of a quoted message, and a message made only of @-mentions.
#pragma once

#include "common/pysem/text.hpp"

namespace kx::chatlens {

// An author line of a quote ("店长（售后）：已发货"), or a longer line in
// which a colon is followed by text.
bool is_quote_author_fragment(py::TextView text);
// A message made only of @-mentions ("@甲 @乙"), not a mention followed by
// body text.
bool looks_like_standalone_at_message(py::TextView text);

}  // namespace kx::chatlens
