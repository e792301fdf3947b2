// Borrowed until the flat tree's line passes land: the next line of the same bubble.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

bool flat_ocr_is_line_continuation(const OcrBox& prev, const OcrBox& cur, double max_gap = 22.0);

}  // namespace kx::chatlens
