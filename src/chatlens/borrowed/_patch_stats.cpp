#include "chatlens/borrowed/_patch_stats.hpp"

#include <algorithm>

namespace kx::chatlens {

std::map<std::string, double> patch_stats(const cv::Mat& bgr, int x1, int y1, int x2, int y2) {
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, bgr.cols);
  y2 = std::min(y2, bgr.rows);
  std::map<std::string, double> out{{"std", 0.0}, {"mean_b", 0.0}, {"mean_g", 0.0}, {"mean_r", 0.0}, {"area", 0.0}};
  if (x2 - x1 < 2 || y2 - y1 < 2) return out;
  const cv::Mat patch = bgr(cv::Range(y1, y2), cv::Range(x1, x2)).clone();
  const cv::Scalar means = cv::mean(patch);
  cv::Scalar all_mean, all_std;  // every channel value of every pixel together
  cv::meanStdDev(patch.reshape(1, 1), all_mean, all_std);
  out["std"] = all_std[0];
  out["mean_b"] = means[0];
  out["mean_g"] = means[1];
  out["mean_r"] = means[2];
  out["area"] = double(x2 - x1) * double(y2 - y1);
  return out;
}

}  // namespace kx::chatlens
