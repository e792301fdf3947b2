// The bubble around a short reply's glyphs.  OCR boxes a reply of one to
// three glyphs ("1", "A", "OK", "是") tightly, far inside its bubble; the
// message is the bubble, so its rect is the extent of the fill that reaches
// around the glyph box on every side.
#pragma once

#include <optional>

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// At most this many characters (blanks not counted) make a short reply
// whose OCR box is its glyphs rather than its bubble.
inline constexpr std::size_t kMaxShortGlyphChars = 3;

// Does the text have one to three characters, blanks not counted?
bool is_short_glyph_text(TextView text);

// The bubble fill's extent (local, x2 and y2 one past) around the local
// glyph box: the bubble fill (pixels/bubble_fill.hpp, under the
// screenshot's look) that rings the box, followed out from the box's rows
// to the left and right and from its columns up and down, each side a low
// quantile of its walks (past the bubble's tail).  nullopt without an image, when the box does not
// stand on a bubble's fill, or when the fill reaches further than a short
// bubble's padding (the glyphs are part of a larger bubble or picture).
std::optional<IRect> bubble_fill_around_glyphs(const cv::Mat& bgr, IRect glyph_box);

// A short message item's rect as its bubble's (screen rect, the
// screenshot's top-left pixel at `origin`).  The glyph box is the OCR lines
// of `boxes` (local) that read part of its text with their centre on its
// rect, or without such lines the rect itself.  The item unchanged when its
// text is longer, it is no text message, or no bubble fill rings the box.
PseudoItem with_short_bubble_rect(const PseudoItem& item, const cv::Mat& bgr, FPoint origin, const Boxes& boxes = {});
// The same for every item of a list.
Items with_short_bubble_rects(const Items& items, const cv::Mat& bgr, FPoint origin, const Boxes& boxes = {});

}  // namespace kx::chatlens
