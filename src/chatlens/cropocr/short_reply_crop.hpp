// The two guards around a crop read of a small reply bubble: trim the
// bubble above a time or notice line that starts inside or just below it,
// and keep only the leading short reply of what the crop read.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// The short reply at the start of a crop read, or "" (notice text cut off,
// times and notices refused).
Text extract_short_reply_crop_text(TextView text);

// A bubble's crop read as its message: the short reply at its start for a
// short bubble (no wider than a few characters), else the whole reading up
// to the first piece that is a time or a notice line (a line below the
// bubble the crop swallowed); "" for a reading that starts with one.
Text bubble_crop_reading(TextView text, IRect bubble);

// The bubble's bottom moved 3 px above the first time, notice or invite
// line (left 42 % of the width) that starts inside it or up to 27 px below
// it; `rect` itself when no trim applies or the trim would leave 12 px or less.
IRect trim_short_bubble_rect_before_below_ocr(IRect rect, const Boxes& boxes, int img_w);

// The bottom that trim computes before its 12 px rule (rect.y2 when no line trims).
int short_bubble_trim_bottom(IRect rect, const Boxes& boxes, int img_w);

// The trimmed bottom is kept: more than 12 px below the bubble's top.
bool keeps_short_bubble_trim(IRect rect, int bottom);

}  // namespace kx::chatlens
