// Geometry of text lines in one chat bubble: two OCR lines in one wrap
// column, two items overlapping enough to be lines of one bubble, and the
// low wide shape of a one-line text bubble.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// The spans overlap by 12 % of the narrower one, or the lower line starts
// at most 8 px right of the upper line's end.
bool ocr_boxes_same_wrap_column(const OcrBox& prev, const OcrBox& cur);
// The items' left-right spans overlap by at least 8 % of the narrower one.
bool bubble_line_x_overlap(const PseudoItem& prev, const PseudoItem& cur);
// At most 56 px high and at least 2.8 times as wide as high.
bool is_text_line_bubble_shape(double bw, double bh);

}  // namespace kx::chatlens
