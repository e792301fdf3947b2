// Shared last step of the colour and texture detectors: a 0/255 mask
// cleaned by a morphological closing and opening with a square kernel, then
// the bounding boxes of its outer contours.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

namespace kx::chatlens {

struct MaskCleaning {
  int kernel = 3;        // side of the square structuring element
  int close_iters = 2;   // closing first (fills gaps such as text strokes)
  int open_iters = 1;    // then opening (removes specks); 0 skips it
};

// Bounding boxes of the outer contours of the cleaned mask, in the order the
// contour search gives them.  `mask` is cleaned in place.
std::vector<cv::Rect> cleaned_outer_boxes(cv::Mat& mask, const MaskCleaning& cleaning);

}  // namespace kx::chatlens
