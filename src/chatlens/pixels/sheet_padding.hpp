// How a block's lines stand on the sheet they lie on.  A text bubble pads
// its lines alike on both sides: its widest line keeps the bubble's
// padding from its left and its right edge (a short reply under the least
// width keeps it from its left).  A picture holding a line or a few of
// print (a note, a receipt, a cut-out of a page, a screenshot of a bubble)
// sets them flush with its edge, or far off it, on a sheet wider than they
// need, whatever light colour its sheet shows.
#pragma once

#include <optional>

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"
#include "common/geom.hpp"

namespace kx::chatlens {

// How far the ink of the OCR lines inside `rect` (local) keeps from the
// left and right edges of the flat sheet it lies on: each line on its own
// rows walks the blank columns from its ink to the chat background beside
// the sheet (a bubble's tail beside a line leaves most of its column
// background), or to a thin frame before it.  A side whose walk meets the
// screenshot's edge or other ink (an icon, more print), or whose lines
// meet the sheet's edge at different columns (no one sheet), is unknown.
// nullopt where the lines lie on no sheet of one colour apart from the
// chat background.
struct SheetInsets {
  std::optional<int> left, right;  // px
  bool cut = false;                // the sheet runs on past the view's top or bottom edge
  bool more_print = false;         // the sheet holds more print above or below the lines (both sides known)
  bool in_bubble = false;          // a bubble's fill lies round the sheet (a quote's panel)
  bool ringed = false;             // a ground of another flat colour rings the sheet (a cut-out of a bubble)
  int inner_blank = 0;             // px: the widest bare gap within the lines' rows or from them to other print
  cv::Vec3b sheet;                 // blue, green, red
};
std::optional<SheetInsets> lines_insets_on_sheet(const cv::Mat& bgr, IRect rect, const Boxes& boxes);

// Within an analysis, do the OCR lines inside `rect` lie on a light neutral
// sheet (white, near white, light grey, the received bubbles' fill) but
// not as a bubble's lines stand: flush with one of its edges, with much
// more blank on one side of the widest line than on the other (not told
// where the view cuts the sheet or the sheet holds more print: a bubble's
// last line may be the one in view or the block's), parted within their
// rows by a gap of several glyphs, or on a sheet that a ground of another
// flat colour rings?  A sheet in the received bubbles' fill needs two of
// these; a sheet a bubble's fill rings is a quote's panel, none of them.
// False outside an analysis and on an own bubble's fill.
bool lines_stand_off_bubble_padding(const cv::Mat& bgr, IRect rect, const Boxes& boxes);

}  // namespace kx::chatlens
