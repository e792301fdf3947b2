// An OCR cluster whose centre lies inside a picture or video (local rects)
// is part of it and skipped, unless it is a text line at the picture's
// bottom that reads as a separate message.
#pragma once

#include <vector>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

bool should_skip_ocr_inside_media(const Boxes& sub, TextView joined, const std::vector<IRect>& media_rects, int img_w);

}  // namespace kx::chatlens
