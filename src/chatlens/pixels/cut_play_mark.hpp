// The play mark of a thumbnail that the view's top or bottom edge cuts: the
// client draws it at the whole frame's centre, so on the part that shows it
// stands, cut or whole, by the edge that cuts the frame.
#pragma once

#include <opencv2/core.hpp>

#include "common/geom.hpp"

namespace kx::chatlens {

// Does the part of a thumbnail at `rect` (local, x2 and y2 exclusive) that
// the view's top or bottom edge cuts show a play mark, whole or cut by that
// edge, where the whole frame's centre would put it?  The part is read as
// a frame completed past the edge in its own median colour, at the heights
// that put the frame's centre near the edge.  False for a rect no edge cuts.
bool shows_play_mark_cut_by_view(const cv::Mat& bgr, IRect rect);

}  // namespace kx::chatlens
