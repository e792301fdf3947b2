// The lines of print a picture holds beside the block its pixels gave: a
// product shot's price or name under the figure, a poster's title over its
// photo, a sticker's word under its cartoon.  The colour mask of a light
// sheet breaks between the figure and the print, so the block stops short
// of the line; the line is still the picture's, never a message: no band of
// the chat background parts it from the block, or it stands close to it
// on the background in print bigger than any text bubble's.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// Does the OCR line `line` (local pixels) beside the picture block at
// `picture` (local) belong to it?  Within an analysis: the line lies within
// the block's columns, right above or below it (a few glyph heights off at
// most), on a ground of the picture's own, or in print well bigger than the
// body's glyphs (no bubble's line, nickname row, time or notice is drawn
// that big), and either no row of the chat background runs across its
// columns between the two (the picture's sheet goes on to the line), or it
// stands on the background close to the block (a sticker's word).  A line
// on a bubble's fill that reaches past the block's columns is that
// bubble's.  False outside an analysis or without an image.
bool line_belongs_to_picture(const cv::Mat& bgr, IRect picture, const OcrBox& line);

// Within an analysis, is the line a caption centred under the block at
// `picture` (a sticker's word under its figure): under it and centred on
// it, a few glyph heights off at most, on no bubble's fill, in print
// somewhat bigger than the body's (a nickname row or a message's line
// stands no taller than the body's and at the column's edge), or in print
// not much smaller than the body's standing a glyph or more off the
// message column's edge, with the background beside both its ends, and
// not centred in the view as a time row or a notice stands?
bool is_centred_caption(const cv::Mat& bgr, IRect picture, const OcrBox& line);

// `picture` grown over the line (both local).
IRect picture_grown_over(IRect picture, const OcrBox& line);

}  // namespace kx::chatlens
