// The parts of a block that bands of the chat background part: two
// thumbnails of one member's run, or a thumbnail and the bubble right over
// it, that a block finder closed into one block across the narrow gap
// between them.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/core/page_look.hpp"

namespace kx::chatlens {

// The runs of rows of `block` (local, clipped to the image) that are not
// the chat background of `look` all across it, each cut to its own
// columns; runs lower than a glyph of message text are left out.  A block
// no band of background crosses is one part; none without an image or a
// measured look.
std::vector<cv::Rect> parts_between_background_rows(const cv::Mat& bgr, const PageLook& look, cv::Rect block);

}  // namespace kx::chatlens
