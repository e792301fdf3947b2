// Short replies of Latin glyphs that an OCR engine reads as other glyphs of
// the same outline: a lone "x" as "X" (the lower case is a smaller copy of
// the upper one), "!!!" as "ili" or "i1i" (a stroke and a dot either way
// up).  The reply's ink on its bubble settles them: the glyph's height
// against the look's glyph height tells the case, and which part of a
// two-part glyph is the dot tells "!" from "i".
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/page_look.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// A lower-case glyph of the letters whose cases share one outline stands at
// most this many glyph heights (the look's `glyph_h`) tall; an upper-case
// one taller.
inline constexpr double kLowerCaseMaxGlyphs = 0.68;

// The reading `text` of a short reply drawn in `rect` (local pixels of
// `bgr`, the reply's bubble or its glyph box) as its ink tells it: a lone
// letter whose cases share one outline in the case its height shows; a
// reading of strokes ("i", "l", "1", "I", "!") with one glyph of ink for
// each character, each glyph of a stroke over a dot read "!", of a dot over
// a stroke "i".  Any other reading, or a look that measured no glyph
// height, gives `text` back as it is.
Text settle_short_reply_glyphs(const cv::Mat& bgr, IRect rect, TextView text, const PageLook& look);

// Message items whose name is such a short reply, renamed to the settled
// reading plus one blank (screen rects; the screenshot's top-left pixel at
// `origin`), under the open analysis's look; every other item handed
// through unchanged.
Items settle_short_reply_glyph_names(const Items& items, const cv::Mat& bgr, FPoint origin);

}  // namespace kx::chatlens
