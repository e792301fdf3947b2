// The analyser's input gate: the OCR engine's rows ([corner points, text,
// score] each) become OcrBox lines in screenshot pixels, ordered by vertical
// centre then left edge.
#pragma once

#include "chatlens/core/records.hpp"
#include "common/dyn.hpp"

namespace kx::chatlens {

// Rows that are no list or tuple of at least two elements, carry no text,
// or whose points cannot all be read as finite numbers within
// kMaxPixelCoordinate of zero are skipped.  A
// result that is not a list of rows gives no boxes.
Boxes parse_rapidocr_result(const Dyn& result);

}  // namespace kx::chatlens
