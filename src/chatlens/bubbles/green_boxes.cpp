/*
 * Runs the green mask, its cleaning and the contour boxes inside one detect_once call, so a
 * remembered result skips all three steps together.
 */
#include "chatlens/bubbles/green_boxes.hpp"

#include "chatlens/bubbles/mask_boxes.hpp"
#include "chatlens/core/analysis_scope.hpp"
#include "chatlens/pixels/colour_masks.hpp"

namespace kx::chatlens {

std::vector<cv::Rect> sent_green_boxes(const cv::Mat& bgr) {
  return detect_once<std::vector<cv::Rect>>("sent_green_boxes", bgr, [&] {
    cv::Mat mask = sent_green_mask(bgr);
    return cleaned_outer_boxes(mask, kBubbleMaskCleaning);
  });
}

}  // namespace kx::chatlens
