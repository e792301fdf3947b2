// Items scrolled partly out of the view: a picture shows a strip along the
// view's top or bottom edge, of any height and shape; a line of text whose
// glyphs run over the edge shows cut glyphs, no line a reader reads.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/colour.hpp"
#include "chatlens/core/records.hpp"
#include "common/geom.hpp"

namespace kx::chatlens {

// The edge of the view that cuts `rect` (local, x2 and y2 exclusive): the
// rect reaches the image's top or bottom row.
enum class CutEdge { kNone, kTop, kBottom };
CutEdge view_edge_cutting(const cv::Mat& bgr, IRect rect);

// Does every row [y1, y2) show `fill` in the columns [x1, x2): at least a
// few px at 100 % of it (a gap between bubbles shows none, a quote panel
// has the fill beside it)?  False without a screenshot.
bool rows_show_fill(const cv::Mat& bgr, int y1, int y2, int x1, int x2, const BgrF& fill);

// A bubble that the view's edge cuts: the edge, and the fill it was told by.
struct CutBubble {
  CutEdge edge = CutEdge::kNone;
  BgrF fill;
};

// The edge of the view that cuts the bubble holding the lines at `local`
// (x2 and y2 exclusive), `own` for the own column: the bubble's fill is read
// just inside its left edge on the lines' middle row (the look's fill of
// the side where that shows only the background's colour, as beside a
// quote's author line on a pale panel), and every row from the lines up
// to the view's top edge, or down to its bottom edge, shows that fill in
// their columns widened by a bubble's padding and a quote's indent (beside
// a quote panel too): the bubble runs on past that edge.  The top edge is
// asked first; kNone without a screenshot.
CutBubble bubble_cut_by_view_edge(const cv::Mat& bgr, IRect local, bool own);

// Does the rect (local, x2 and y2 exclusive) lie on a sheet that the view's
// top or bottom edge cuts (see bubble_cut_by_view_edge) and hold no pixel
// of the measured body text's ink but what is left of a line the edge cut
// (the rows showing it from the edge on): what shows of the sheet is small
// pale print (a file card's size, a transcript's completion mark) or an
// icon, no line of a message?  False without a screenshot or a measured
// body ink.
bool cut_sheet_shows_no_body_ink(const cv::Mat& bgr, IRect local, bool own);

// Is `rect` (local, x2 and y2 exclusive, clipped to the image) a picture cut
// by the view's top or bottom edge: it reaches that edge, is wider than a
// file card's icon, and a good part of it is darker than a bubble, unlike
// rows of text on the chat background or a bubble?
bool is_picture_cut_by_view_edge(const cv::Mat& bgr, IRect rect);

// Does the image's row `y` cross ink between the rect's ends: pixels apart
// by more than a drawn colour's spread (a flat row crosses none)?
bool row_crosses_ink(const cv::Mat& bgr, int y, IRect r);

// The rows from the first to the last within `r` that cross ink (0: none).
int line_ink_height(const cv::Mat& bgr, IRect r);

// Does the view's top or bottom edge cut the glyphs of the line whose box is
// `box` (local, inside the image): the box reaches within a couple of pixels
// at 100 % of the edge (an engine's box may stop short of the glyphs it
// read), the edge row crosses the line's ink, and its ink is shorter than
// `whole_ink_h`, a whole line's of its kind (0: the edge row alone
// decides)?  Glyphs that end on the edge row leave a line as tall as a
// whole one.
bool view_edge_cuts_line(const cv::Mat& bgr, IRect box, int whole_ink_h = 0);

// The part of a bubble's `rect` (local) that holds the lines a reader reads
// when the view's top or bottom edge cuts it: the rect less the band of
// cut glyphs along that edge (rows crossing ink from the edge on, inside the
// bubble's padding, the edge row showing the measured body text's ink); the
// rect itself when the edge cuts no glyph (and outside an analysis, whose
// look knows no ink), an empty rect when no row of ink is left.
IRect rows_shown_whole(const cv::Mat& bgr, IRect rect);

// The OCR lines (local) without those whose glyphs the view's edge cuts
// (the edge row crossing their ink): what the engine read of them is no
// line a reader reads.  All stay without a screenshot.
Boxes drop_lines_cut_by_view(const Boxes& boxes, const cv::Mat& bgr);

}  // namespace kx::chatlens
