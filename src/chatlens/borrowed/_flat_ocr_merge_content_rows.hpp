// Placeholder until the flat tree's line passes land (too large to borrow):
// fails loudly.
#pragma once

#include "chatlens/flat/builder_rows.hpp"

namespace kx::chatlens {

ContentRows flat_ocr_merge_content_rows(const ContentRows& rows);

}  // namespace kx::chatlens
