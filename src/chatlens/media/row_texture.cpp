/*
 * Converts the block to grey once, then measures each row separately, so entry r of the result
 * belongs to image row y1 + r.
 */
#include "chatlens/media/row_texture.hpp"

#include <opencv2/imgproc.hpp>

namespace kx::chatlens {

std::vector<double> grey_row_deviation(const cv::Mat& bgr, int x1, int y1, int x2, int y2) {
  cv::Mat grey, grey_f;
  cv::cvtColor(bgr(cv::Range(y1, y2), cv::Range(x1, x2)), grey, cv::COLOR_BGR2GRAY);
  grey.convertTo(grey_f, CV_32F);
  std::vector<double> s(grey_f.rows);
  for (int r = 0; r < grey_f.rows; ++r) {
    cv::Scalar mean, dev;
    cv::meanStdDev(grey_f.row(r), mean, dev);
    s[r] = dev[0];
  }
  return s;
}

}  // namespace kx::chatlens
