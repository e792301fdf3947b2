// The author line ("name:") of a quotation shown inside a message.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// True when `text` is a bare "name:" line, or a short line ending in ":"
// whose name occurs (case-insensitively) in `item_name`.
bool is_quote_inline_author(TextView text, TextView item_name = U"");

}  // namespace kx::chatlens
