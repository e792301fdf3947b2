// Borrowed until the flat tree's line passes land: whether a short, uncertain
// box is worth reading again in its band.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

bool flat_ocr_should_refine(const OcrBox& box);

}  // namespace kx::chatlens
