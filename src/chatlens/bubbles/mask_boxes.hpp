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

// The cleaning of the bubble colours' masks, which the short-bubble and the
// blob detectors share.
inline constexpr MaskCleaning kBubbleMaskCleaning{3, 2, 1};

// Bounding boxes of the outer contours of the cleaned mask, in the order the
// contour search gives them.  `mask` is cleaned in place.  The closing
// bridges a gap of a few rows: a box that rows clear in the mask before its
// cleaning run across (the background between two bubbles stacked close)
// comes out as one box per part those rows leave.
std::vector<cv::Rect> cleaned_outer_boxes(cv::Mat& mask, const MaskCleaning& cleaning);

// The cleaning alone, in place.
void clean_mask(cv::Mat& mask, const MaskCleaning& cleaning);

// How many rows (or columns) away a pixel of the mask can change the cleaned
// value of another: a band of the mask cleaned on its own with this many
// rows more on each side gives the whole mask's values on the band.
int cleaning_reach(const MaskCleaning& cleaning);

// Bounding boxes of the outer contours of a 0/255 mask, as above.
std::vector<cv::Rect> outer_boxes(const cv::Mat& mask);

}  // namespace kx::chatlens
