// Whether two texts are two OCR readings of one message.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

bool names_are_fuzzy_ocr_dup(TextView a, TextView b);

}  // namespace kx::chatlens
