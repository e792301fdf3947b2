// Two line tests of the flat tree: a nickname line of the sender column,
// and the OCR reading of a voice message's wave icon or duration.
#pragma once

#include "chatlens/core/records.hpp"
#include "chatlens/setup/tuning.hpp"

namespace kx::chatlens {

// A sender candidate starting within `tol` of the column (inclusive); an
// @-sender name at any distance.
bool flat_ocr_is_left_nickname(TextView text, double x1, double left_x, double tol = k::FLAT_OCR_LEFT_COL_TOL);

// The wave icon read as dots and brackets, or one to three digits with a
// second mark (bare numbers are not durations).
bool flat_ocr_is_voice_meta(TextView text);

}  // namespace kx::chatlens
