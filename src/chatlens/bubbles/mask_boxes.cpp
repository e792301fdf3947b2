#include "chatlens/bubbles/mask_boxes.hpp"

#include <opencv2/imgproc.hpp>

namespace kx::chatlens {

std::vector<cv::Rect> cleaned_outer_boxes(cv::Mat& mask, const MaskCleaning& cleaning) {
  const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(cleaning.kernel, cleaning.kernel));
  if (cleaning.close_iters > 0)
    cv::morphologyEx(mask, mask, cv::MORPH_CLOSE, kernel, cv::Point(-1, -1), cleaning.close_iters);
  if (cleaning.open_iters > 0)
    cv::morphologyEx(mask, mask, cv::MORPH_OPEN, kernel, cv::Point(-1, -1), cleaning.open_iters);
  std::vector<std::vector<cv::Point>> contours;
  cv::findContours(mask, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
  std::vector<cv::Rect> boxes;
  boxes.reserve(contours.size());
  for (const auto& contour : contours) boxes.push_back(cv::boundingRect(contour));
  return boxes;
}

}  // namespace kx::chatlens
