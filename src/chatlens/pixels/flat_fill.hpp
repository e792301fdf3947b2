// Rows of text on a flat fill: the pixel evidence that a block holding OCR
// lines is a bubble (text, voice, a file card) rather than a picture, and
// that a tall message item is one bubble rather than a column of several.
#pragma once

#include <tuple>
#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"
#include "chatlens/pixels/colour_masks.hpp"
#include "common/geom.hpp"

namespace kx::chatlens {

// Share of the pixels of `rect` (local, x2 and y2 exclusive, clipped to the
// image) outside the `text_rects` (local, each padded a little) that lie
// close to one of the few colours most frequent there: near 1.0 for a
// bubble's fill with the chat background at its corners, low for a photo's
// texture.  -1.0 when too few pixels are left to judge.
double flat_fill_share(const cv::Mat& bgr, IRect rect, const std::vector<IRect>& text_rects);

// Do the text rows inside `rect` sit on a flat fill, as a bubble's lines do
// and a picture's caption does not?  False without any text rect.
bool text_rows_sit_on_flat_fill(const cv::Mat& bgr, IRect rect, const std::vector<IRect>& text_rects);

// The same for OCR lines (local): those whose centre lies inside `rect` and
// that read some text are its rows.
bool ocr_rows_sit_on_flat_fill(const cv::Mat& bgr, IRect rect, const Boxes& boxes);

// Does some OCR line inside `rect` sit on a band of the bubble fill that
// frames the rect on one side: the reply under a quoted thumbnail?  A
// picture's caption or a video's duration sits on the photo.
bool ocr_row_sits_on_framing_fill(const cv::Mat& bgr, IRect rect, const Boxes& boxes);

// Does the OCR line `box` (local) sit on a picture's texture inside `rect`:
// the band around it, half a glyph high above and below and as wide beside
// it, clipped to `rect`, is no flat fill (a photo's caption, a meme's words),
// where a bubble's line has its fill around it?  False when too few pixels
// are left to judge.
bool line_sits_on_texture(const cv::Mat& bgr, IRect rect, const OcrBox& box);

// Does `rect` show ink in rows on a flat fill, whatever the OCR read of it:
// a short bubble's glyph, a letter tile's letter, lines the engine missed?
// The ink is what differs from the fill colour that most of the rect's
// inner part shows; its rows must leave fill rows free and the rest of the
// rect must be flat.  A photo has no such fill.
bool ink_rows_sit_on_flat_fill(const cv::Mat& bgr, IRect rect);

// Does `rect` show a bubble's drawn fill around its text, the evidence that
// it is no picture: its OCR lines (local) on the fill, one line on the fill
// that frames it, or the one or two rows of ink of a short bubble where the
// engine read no line (a document's or a screenshot's page, flat too,
// shows many rows of ink).
bool shows_bubble_fill(const cv::Mat& bgr, IRect rect, const Boxes& boxes);

// Within an analysis, do the OCR lines inside `rect` (local) sit on a flat
// sheet that is none of the chat's drawn fills: most pixels round them show
// one colour, and fill_of tells it neither a bubble's fill nor the chat
// background, under the measured look nor by the client's usual fills,
// and it is coloured or dark (a light grey one is as often a quote's
// panel)?  A card, a poster or a cut-out of a screen in exact colours; a
// text bubble's lines lie on its measured fill.  False outside an analysis.
bool rows_sit_on_foreign_sheet(const cv::Mat& bgr, IRect rect, const Boxes& boxes);

// Is `rect` crossed by a band of rows that are chat background (`chat_bg`,
// blue, green, red) from edge to edge, at least `min_rows` high, between rows that are not: a gap between
// two bubbles that one item's rect spans?  Background rows at the rect's
// top and bottom are no gap.
bool rect_has_background_gap(const cv::Mat& bgr, IRect rect, const std::tuple<double, double, double>& chat_bg,
                             int min_rows);

// How the pixels of `rect` (clipped to the image) split: the share that is
// chat background (`bg`, to within a few levels) and the share that has the
// most frequent other colour (to within a few levels).  A bubble's fill leads
// its rect (0.4 and more) with little background (its tail, its corners);
// glyphs drawn straight on the background (a nickname, a notice) leave 0.2 to
// 0.6 of their box background and no colour of their own above 0.3; a
// picture has no background in it.
struct FillShares {
  double background = 0.0;
  double fill = 0.0;
};
FillShares fill_shares(const cv::Mat& bgr, IRect rect, const BgrF& bg);

// Is `rect` ink on the chat background, with no fill of its own: a word of
// grey or coloured text rather than a bubble?
bool is_ink_on_background(const cv::Mat& bgr, IRect rect, const BgrF& bg);

// Does a fill of `rect`'s own lead its pixels, as a bubble's body does with
// its tail and corners on the background: never a word drawn on the
// background, whose ink leaves no colour of its own that much?
bool shows_own_fill(const cv::Mat& bgr, IRect rect, const BgrF& bg);

}  // namespace kx::chatlens
