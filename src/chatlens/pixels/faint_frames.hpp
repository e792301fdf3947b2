// Light pictures whose ground all but fades into the chat background: a
// light app's screen, a chart or a white page sent into a chat of nearly
// the same grey.  Their ground lies about the colour tolerance of the
// background, so the colour masks read it as background; what frames one
// is its edge, a faint step of the ground's few levels along a straight
// border, and the content inside it.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/core/page_look.hpp"
#include "common/geom.hpp"

namespace kx::chatlens {

// The regions of `bgr` (local rects, x2 and y2 exclusive, in (y1, x1)
// order) whose ground, averaged over a few pixels to settle the noise,
// stands off the background of `look` by a faint step yet near it (within
// a couple of colour tolerances): a region of picture size, filled by that
// ground and the content over it, whose ground reaches its edge on all
// sides but one and stops there.  Empty without an image or a measured look;
// repeated calls on the same pixels within an analysis share one detection.
std::vector<IRect> faint_picture_frames(const cv::Mat& bgr, const PageLook& look);

}  // namespace kx::chatlens
