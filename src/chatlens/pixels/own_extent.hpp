// A picture's own extent: the rows and columns of a block that are not the
// chat background.  The band of background between two messages parts
// them, so a picture's rect never takes in the bubble, the nickname row or
// the picture beside it.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/page_look.hpp"

namespace kx::chatlens {

// Is the run `line` of pixels (a row or a column, clipped to the image) the
// chat background of `look`, but for the few pixels noise leaves off it?
bool is_background_run(const cv::Mat& bgr, const PageLook& look, cv::Rect line);

// Is the run close to the chat background all along, as the gap between two
// thumbnails is in a JPEG copy: the pictures' edges ring into it, so few of
// its rows are the background within the colour tolerance, but nearly all
// of their pixels lie within twice it and their mean colour within it.  A
// picture's own rows lie further off.
bool is_near_background_run(const cv::Mat& bgr, const PageLook& look, cv::Rect line);

// `block` cut to its own columns: those not background from its top to its
// bottom.
cv::Rect own_columns(const cv::Mat& bgr, const PageLook& look, cv::Rect block);

// `block` grown left and right, within [x_min, x_max), over the columns
// that are not background from its top to its bottom: the rest of a
// picture whose rect came out narrower than the picture, and no further.
cv::Rect grown_to_own_columns(const cv::Mat& bgr, const PageLook& look, cv::Rect block, int x_min, int x_max);

// `block` grown up and down over the rows of its columns that are not
// background, while it stands less than `max_h` rows tall: the rest of a
// block whose rect came out lower than it (a page whose colour mask breaks
// on its print, the lines of one bubble), up to the band of background
// that parts it from the next message.
cv::Rect grown_to_own_rows(const cv::Mat& bgr, const PageLook& look, cv::Rect block, int max_h);

// `block` grown left and right by at most `reach` columns over the columns
// that show no background from its top to its bottom: a picture's flat
// margin (a page's blank edge) that has no texture.
cv::Rect grown_to_solid_columns(const cv::Mat& bgr, const PageLook& look, cv::Rect block, int reach);

// `block` grown up and down by at most `reach` rows over the rows that show
// no background across it at all: the flat rest of a picture (a document's
// blank foot) that has no texture.
cv::Rect grown_to_solid_rows(const cv::Mat& bgr, const PageLook& look, cv::Rect block, int reach);

}  // namespace kx::chatlens
