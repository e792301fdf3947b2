// Template search over a score map: the best placements taken one after
// another, the neighbourhood of each taken peak blanked before the next.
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
// first (among equal scores, the first in row-major order).  `scores` is
// the normalised-correlation map of a template of size `templ` (32-bit
// floats, one cell per placement); it is the caller's working copy and is
// overwritten around every peak taken, except when one hit is asked for.
std::vector<TemplateHit> take_peaks(cv::Mat& scores, cv::Size templ, double sim, long long max_results);

}  // namespace kx::pixelseek
