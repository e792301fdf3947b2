// Template search: every placement of a template scored by normalised
// correlation, the best placements taken one after another with the
// neighbourhood of each taken peak blanked.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

namespace kx::pixelseek {

// One placement: the template's top-left corner in haystack pixels.
struct TemplateHit {
  int x = 0, y = 0;
  double score = 0.0;
};

// Up to max(1, max_results) placements whose score reaches `sim`, best
// first.  Empty when the template is empty or larger than the haystack.
// Both images must share element type and channel count (OpenCV's rule).
std::vector<TemplateHit> find_template(const cv::Mat& haystack, const cv::Mat& templ, double sim,
                                       long long max_results);

}  // namespace kx::pixelseek
