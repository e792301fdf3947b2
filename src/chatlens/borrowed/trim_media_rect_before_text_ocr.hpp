// Borrowed from sender attribution and file cards until its own lands: a
// picture block cut above an ordinary text line that OCR read in its lower
// part (local pixels).
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

FRect trim_media_rect_before_text_ocr(FRect rect, const Boxes& boxes, double img_w);

}  // namespace kx::chatlens
