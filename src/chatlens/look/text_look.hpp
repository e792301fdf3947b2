// The text of a chat screenshot as its OCR lines and pixels show it: where
// each line stands (on a bubble's fill, on the background), the height of
// its glyphs, the inks of message text, nickname rows and centred rows, the
// message columns' edges.
#pragma once

#include <opencv2/core.hpp>

#include <optional>

#include "chatlens/core/page_look.hpp"
#include "chatlens/core/records.hpp"
#include "chatlens/pixels/background.hpp"
#include "chatlens/pixels/bubble_fill.hpp"

namespace kx::chatlens {

// A pixel at least this share of the glyphs' darkest ink's distance from
// their ground off that ground is a glyph's core (past anti-aliased edges
// and a JPEG's ringing around the glyphs).
inline constexpr float kGlyphCoreShare = 0.5f;

// The box as whole pixels of `bgr`, clipped to it.
IRect box_in_image(const OcrBox& box, const cv::Mat& bgr);

// What the ring of pixels just around `r` shows most: a received or own
// bubble's fill, the background, or none of them (kNone).
Fill ground_around(const cv::Mat& bgr, IRect r, const PageLook& look);

// The ink of the glyphs in `r` drawn on `ground` at its darkest: the mean of
// the darkest tenth of the pixels more than `gap` off the ground (the
// glyphs' cores, past anti-aliased edges); `neutral` keeps grey pixels only.
std::optional<BgrF> darkest_ink(const cv::Mat& bgr, IRect r, const BgrF& ground, float gap, bool neutral);

// The ink height of the glyphs of one line, whatever ground it is drawn on
// (a bubble's fill, a picture's sheet): the rows of its box that hold the
// glyphs' cores, against the mean colour of the ring just around the box;
// 0 where no ink shows.  The look's glyph_h is this height of the lines on
// the bubbles' fills.
double line_glyph_height(const cv::Mat& bgr, const OcrBox& box, const PageLook& look);

// Is the line in print well bigger than the body's: its glyphs stand at
// least kBigPrintShare of the look's glyph height tall?  The client draws
// every bubble's text in its one body font and nickname rows, times and
// notices smaller: such print is a picture's (a price, a poster's title, a
// sticker's word).  False where the look measured no glyph height.
inline constexpr double kBigPrintShare = 1.35;
bool line_in_big_print(const cv::Mat& bgr, const OcrBox& box, const PageLook& look);

// Fills `look`'s text sizes, inks and column edges from the OCR lines
// (local pixels) and the pixels, after its palette is measured.
void measure_text_look(const cv::Mat& bgr, const Boxes& boxes, PageLook& look);

}  // namespace kx::chatlens
