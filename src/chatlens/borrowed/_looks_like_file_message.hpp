// Whether a block's OCR text, lines and size make it a file card.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

bool looks_like_file_message(TextView joined, const Boxes& text_boxes, double bw, double bh);

}  // namespace kx::chatlens
