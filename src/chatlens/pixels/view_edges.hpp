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

// The edge of the view that cuts the bubble of fill `fill` holding `rect`
// (local, x2 and y2 exclusive): every row from the rect's top up to the
// view's top edge, or from its bottom down to the view's bottom edge, shows
// that fill in the rect's columns widened by a bubble's padding and a
// quote's indent (beside a quote panel too), so the bubble runs on past
// that edge.  The top edge is asked first.
CutEdge bubble_run_into_view_edge(const cv::Mat& bgr, IRect rect, const BgrF& fill);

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
