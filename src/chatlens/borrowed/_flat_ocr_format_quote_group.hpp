// Borrowed until the flat tree's line passes land: one bubble's body rows as
// one row, written as the client's quote sentence when they hold a quote block.
#pragma once

#include "chatlens/flat/builder_rows.hpp"

namespace kx::chatlens {

// `group` must not be empty.
ContentRow flat_ocr_format_quote_group(const ContentRows& group);

}  // namespace kx::chatlens
