// The sender column of the flat tree: lines that are never a sender, the
// nickname candidates that find the column, nickname lines glued to their
// first body line, and the column's left edge.
#pragma once

#include <utility>

#include "chatlens/core/records.hpp"
#include "chatlens/setup/tuning.hpp"

namespace kx::chatlens {

// Voice fragments, short replies, times, notices, file names and sizes,
// numbers past eight digits, lone symbols, sentences and questions.
bool flat_ocr_reject_as_sender(TextView text);

// A nickname-like line (an @-sender name, a name with a remark or two
// joined parts, an account number, or a short plain name).
bool flat_ocr_is_sender_candidate(TextView text);

// (sender, body) of a line that reads "... @微信" and then the body; the
// stripped line and "" when it does not split.
std::pair<Text, Text> flat_ocr_split_glued_sender_body(TextView text);

// The leftmost x1 of the candidate nickname lines (of the lines not
// rejected, else of all lines); 0.0 without lines.  `tol` is not used.
double flat_ocr_estimate_left_col_x(const Boxes& boxes, double tol = k::FLAT_OCR_LEFT_COL_TOL);

// Without the letters read on avatar tiles: lines of one or two characters
// that end left of the column where the "… @ suffix" nickname lines start.
// Received bubbles start right of that column, so nothing there is a
// message or a sender.  All lines when no nickname line has an "@".
Boxes flat_ocr_drop_avatar_glyphs(const Boxes& boxes);

}  // namespace kx::chatlens
