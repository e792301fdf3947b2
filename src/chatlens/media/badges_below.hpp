// A thumbnail's duration badge that stands below the block its frame gave:
// the frame's lower part (a light band, a bright floor) merged with the
// chat background, so the block ended above the badge, or came out as a
// block of its own holding the badge alone.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"
#include "common/geom.hpp"

namespace kx::chatlens {

// Is `line` (local pixels) a whole duration standing under the thumbnail
// block `thumb`: within its columns by a bottom corner (as near its side
// as a badge's inset), its top within reach of the block's bottom, on
// neither a side bubble's fill nor the background of a centred row?
bool is_badge_below(const cv::Mat& bgr, IRect thumb, const OcrBox& line);

// The frame's bottom under a badge below `thumb`: the badge's inset from
// the frame's side, taken again below it.
int frame_bottom_under_badge(IRect thumb, const OcrBox& line);

}  // namespace kx::chatlens
