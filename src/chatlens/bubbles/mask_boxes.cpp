#include "chatlens/bubbles/mask_boxes.hpp"

#include <opencv2/imgproc.hpp>

namespace kx::chatlens {

void clean_mask(cv::Mat& mask, const MaskCleaning& cleaning) {
  const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(cleaning.kernel, cleaning.kernel));
  if (cleaning.close_iters > 0)
    cv::morphologyEx(mask, mask, cv::MORPH_CLOSE, kernel, cv::Point(-1, -1), cleaning.close_iters);
  if (cleaning.open_iters > 0)
    cv::morphologyEx(mask, mask, cv::MORPH_OPEN, kernel, cv::Point(-1, -1), cleaning.open_iters);
}

// Each iteration of a dilation or erosion reaches half the kernel further;
// a closing and an opening each do both.
int cleaning_reach(const MaskCleaning& cleaning) {
  return 2 * (cleaning.close_iters + cleaning.open_iters) * (cleaning.kernel / 2);
}

std::vector<cv::Rect> outer_boxes(const cv::Mat& mask) {
  std::vector<std::vector<cv::Point>> contours;
  cv::findContours(mask, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
  std::vector<cv::Rect> boxes;
  boxes.reserve(contours.size());
  for (const auto& contour : contours) boxes.push_back(cv::boundingRect(contour));
  return boxes;
}

std::vector<cv::Rect> cleaned_outer_boxes(cv::Mat& mask, const MaskCleaning& cleaning) {
  clean_mask(mask, cleaning);
  return outer_boxes(mask);
}

}  // namespace kx::chatlens
