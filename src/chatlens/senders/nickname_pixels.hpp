// Nickname rows told by their pixels.  The client draws a received
// message's nickname row as small ink on the chat background, lighter than
// message text, starting at the left edge of that message's bubble (or
// picture, file card, voice bubble) that follows right under it.  Whatever
// the row says (a bare name, "nick @ company", a glued "nick@suffix"), those
// pixels make it a nickname row; the text tests only confirm it.
//
// Before the passes ask any nickname question, the analysis notes the text
// of every OCR line drawn so (and of the boxes of its row joined), and the
// nickname tests (senders/classify.hpp) accept such a text.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/core/page_look.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// The fact noted for such a line's text, blanks taken out.
inline constexpr const char* kNicknameRowByPixels = "nickname_row_by_pixels";

// An ink pixel lies this many colour tolerances off the background.
inline constexpr float kNicknameInkGapTolerances = 3.f;
// A nickname row's ink is at most this many body line boxes tall, and its
// message starts within this many body line boxes (at least this many
// glyphs) under it.
inline constexpr double kNicknameMaxBodyBoxes = 1.3;
inline constexpr double kNicknameReachBodyBoxes = 1.0;
inline constexpr double kNicknameMinReachGlyphs = 1.0;
// The band that finds the message's block under the row: from this many
// glyphs right of the row's start, this many glyphs wide (inside any
// bubble, past its rounded corner).
inline constexpr double kNicknameBandStartGlyphs = 0.5;
inline constexpr double kNicknameBandWidthGlyphs = 1.0;
// The row starts within this many glyphs of the message column's edge.
inline constexpr double kNicknameEdgeSlackGlyphs = 0.5;

// A crop read of a nickname row's ink: the region and its enlargement.
struct InkCrop {
  IRect rect;
  double scale = 2.0;
};
// The read that tries a row's ink again when a first reading gave nothing
// that fits: the ink's own box widened by a share of a glyph, enlarged so
// that the ink stands as tall as the engine reads glyphs best.
InkCrop wide_ink_crop(IRect ink, const PageLook& look);

// Is the pixel glyph ink on the background: off the background, and no
// bubble's fill (a row may run into the bubble right under it)?
bool is_glyph_ink(const cv::Vec3b& p, const PageLook& look);
// How far off the background a glyph's core stands: kGlyphCoreShare of the
// nickname rows' ink's distance; 0 where the look measured no nickname ink.
float glyph_core_gap(const PageLook& look);
// Is the pixel a glyph's core: glyph ink at least `core_gap` off the
// background?  The faint ringing a lossy copy draws round an avatar tile or
// a bubble's edge is no core.
bool is_glyph_core(const cv::Vec3b& p, const PageLook& look, float core_gap);
// Does row `y` show glyph ink on columns [x1, x2)?
bool glyph_ink_row(const cv::Mat& bgr, int y, int x1, int x2, const PageLook& look);
// Does column `x` show such ink on rows [y1, y2)?
bool glyph_ink_column(const cv::Mat& bgr, int x, int y1, int y2, const PageLook& look);

// `r` cut to its rows of glyph ink: an engine's box of a nickname row may
// reach down to the top of the bubble right under it.  `r` unchanged where
// no row shows ink.
IRect cut_to_ink_rows(const cv::Mat& bgr, IRect r, const PageLook& look);

// The boxes of the row that `boxes[first]` starts, as indices into `boxes`:
// `first` and the boxes right of it on its line, left to right.
std::vector<std::size_t> nickname_row_parts(std::size_t first, const Boxes& boxes);

// Is the OCR line `box` (local pixels of `bgr`) drawn as a nickname row?
// With an unmeasured look (no screenshot behind it) the pixels tell nothing.
bool is_nickname_row_by_pixels(const cv::Mat& bgr, const OcrBox& box, const PageLook& look);
// The same question; for a nickname row, the column where its ink begins
// (left of the box where the engine dropped its first glyphs).
std::optional<int> nickname_row_ink_start(const cv::Mat& bgr, const OcrBox& box, const PageLook& look);

// Is the OCR line `box` (local pixels of `bgr`) drawn inside a bubble: on
// its fill, or on a panel within it (a quote's author or text), the
// bubble's fill showing between the message column's edge and the line?  Such a
// line is no nickname row, whatever it says.  False with an unmeasured look.
bool line_drawn_inside_bubble(const cv::Mat& bgr, const OcrBox& box, const PageLook& look);

// Notes every line of `boxes` (local pixels of `bgr`) drawn as a nickname
// row in the analysis open on this thread, under its look; without an
// analysis or an image nothing is noted.
void note_nickname_rows_by_pixels(const cv::Mat& bgr, const Boxes& boxes);

// Notes `text` as a nickname row's in the open analysis (a row whose pixels
// were tested before it was read).
void note_nickname_row_text(TextView text);

// Did the open analysis note the text as a nickname row's (blanks aside)?
bool nickname_row_noted(TextView text);

}  // namespace kx::chatlens
