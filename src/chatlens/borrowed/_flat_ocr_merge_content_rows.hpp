// Borrowed until the flat tree's line passes land: each run of body rows of
// one side as one message row (a file card's name and size, or the quote
// sentence); other rows pass through.
#pragma once

#include "chatlens/flat/builder_rows.hpp"

namespace kx::chatlens {

ContentRows flat_ocr_merge_content_rows(const ContentRows& rows);

}  // namespace kx::chatlens
