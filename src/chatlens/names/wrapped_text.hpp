// Text tests for the wrapped lines of one bubble: long bodies and
// addresses (complete or cut off), two OCR readings of one text, a line that continues the one
// above it, and how two such lines are joined.
#pragma once

#include "common/pysem/text.hpp"

namespace kx::chatlens {

// 12 characters or more with an address word or a building number, or 20
// characters or more.
bool looks_like_address_or_long_body(py::TextView name);
// One text contains the other, or they agree on a long common prefix or
// on most positions.
bool names_are_fuzzy_ocr_dup(py::TextView a, py::TextView b);
// `cur_name` is the next wrapped line of `prev_name` inside one bubble.
bool looks_like_wrapped_line_continuation(py::TextView prev_name, py::TextView cur_name);
// The two lines as one text: the containing one, the better of two
// readings, a short tail glued on, or both joined by one blank.
py::Text join_wrapped_message_names(py::TextView prev_name, py::TextView cur_name);

// An address that reads as cut off: no company or phone number, no block
// number, and it ends at a unit word ("号楼", "路") or runs 14 characters.
bool looks_like_incomplete_address(py::TextView name);

}  // namespace kx::chatlens
