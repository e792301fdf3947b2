#include "chatlens/bubbles/mask_boxes.hpp"

#include <opencv2/imgproc.hpp>

namespace kx::chatlens {
namespace {

// Bounding boxes of the outer contours of `mask`, shifted by `offset`.
std::vector<cv::Rect> outer_boxes_at(const cv::Mat& mask, cv::Point offset) {
  std::vector<std::vector<cv::Point>> contours;
  cv::findContours(mask, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE, offset);
  std::vector<cv::Rect> boxes;
  boxes.reserve(contours.size());
  for (const auto& contour : contours) boxes.push_back(cv::boundingRect(contour));
  return boxes;
}

// The part of the mask that its cleaning can leave set: its set pixels'
// bounding box, grown by the cleaning's reach and clipped (empty when none
// is set).  Outside it the mask, every step of the cleaning and the cleaned
// mask are clear.
cv::Rect cleanable_part(const cv::Mat& mask, const MaskCleaning& cleaning) {
  const cv::Rect set = cv::boundingRect(mask);
  if (set.empty()) return {};
  const int reach = cleaning_reach(cleaning);
  return cv::Rect(set.x - reach, set.y - reach, set.width + 2 * reach, set.height + 2 * reach) &
         cv::Rect(0, 0, mask.cols, mask.rows);
}

}  // namespace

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

std::vector<cv::Rect> outer_boxes(const cv::Mat& mask) { return outer_boxes_at(mask, {0, 0}); }

// A bubble colour's mask is mostly clear, so only the part its cleaning can
// leave set is cleaned and searched.  That part keeps a clear margin as wide
// as the cleaning reaches, so a filter that reads past its side meets the
// clear pixels that cleaning the whole mask has there too, and the contours
// are the whole mask's, shifted.
std::vector<cv::Rect> cleaned_outer_boxes(cv::Mat& mask, const MaskCleaning& cleaning) {
  const cv::Rect part = cleanable_part(mask, cleaning);
  if (part.empty()) return {};
  cv::Mat inside = mask(part);
  clean_mask(inside, cleaning);
  return outer_boxes_at(inside, part.tl());
}

}  // namespace kx::chatlens
