// The boxes of the sent bubbles' green: the green mask cleaned as the
// bubble masks are (kBubbleMaskCleaning) and its outer contours' bounding
// boxes.  The short-bubble and the message-blob detectors both start from
// them, each with its own size floors, so an analysis works them out once.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

namespace kx::chatlens {

// In the order the contour search gives them; once per region within an
// analysis.
std::vector<cv::Rect> sent_green_boxes(const cv::Mat& bgr);

}  // namespace kx::chatlens
