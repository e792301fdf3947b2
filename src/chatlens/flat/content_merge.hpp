// A sender segment's content rows merged into message rows: each run of
// body rows of one side becomes one row (a file card's name and size, the
// quote sentence, or the lines concatenated); other rows pass unchanged.
#pragma once

#include "chatlens/flat/rows.hpp"

namespace kx::chatlens {

ContentRows flat_ocr_merge_content_rows(const ContentRows& rows);

}  // namespace kx::chatlens
