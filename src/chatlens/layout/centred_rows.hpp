// Centred rows told by their pixels: a time row or a notice stands in the
// middle of the view with its text drawn straight on the chat background,
// where a message's text lies on its bubble's fill and a caption on its
// picture.
#pragma once

#include <opencv2/core.hpp>

#include "common/geom.hpp"

namespace kx::chatlens {

// Does the text of `local` (a line's or a row's rect, local pixels, x2 and
// y2 exclusive) stand centred in the view on the chat background: its
// middle near the view's, no bubble fill around it, and the background
// leading the pixels around its glyphs?  False without a screenshot.
bool is_centred_row_on_background(const cv::Mat& bgr, IRect local);

}  // namespace kx::chatlens
