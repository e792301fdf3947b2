// The texture mask of a screenshot: the pixels whose local grey-level
// variance (blur of g*g minus the square of the blur of g, clipped at 0,
// in float32) lies above a threshold drawn from the variance's own
// percentiles, cleaned by a closing and an opening.  The variance map of a
// screenshot up to a few megapixels is worked out once, in stripes of at
// most a megapixel, and kept whole; a larger one is worked out in bands of
// rows, so that the whole-image memory it needs is the mask (one byte a
// pixel) and a band's float maps.
#pragma once

#include <atomic>
#include <functional>
#include <utility>
#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/bubbles/mask_boxes.hpp"

namespace kx::chatlens {

// Ranges of the percentiles within which the rule's threshold takes one
// value whatever they are: for each percentile, in the rule's order, the
// value it must lie above and the value it must lie at or below (infinities
// for no end).
struct SettledThreshold {
  std::vector<std::pair<float, float>> ranges;
  double threshold = 0;
};

struct TextureMaskRule {
  double sigma = 0;                 // of the Gaussian window
  std::vector<double> percentiles;  // of the variance over the whole image, ascending
  // The threshold from those percentiles, in the same order.
  std::function<double(const std::vector<float>&)> threshold;
  MaskCleaning cleaning;
  // The usual screenshots' thresholds: a count of the variance values at the
  // ranges' ends stands for ranking them when the percentiles lie in one.
  std::vector<SettledThreshold> settled = {};
};

// The cleaned 0/255 mask, of the image's size.
cv::Mat texture_mask(const cv::Mat& bgr, const TextureMaskRule& rule);
// The same for a screenshot that keeps its map whole, from its variance map
// worked out already (VarianceStripes): one map serves both the percentiles
// and the mask.
cv::Mat texture_mask_of_variance(const cv::Mat& var, const TextureMaskRule& rule);

// The local variance map texture_mask starts from, for a screenshot that
// keeps its map whole, in stripes that threads can work out side by side
// (each stripe reads the rows the blur reaches beyond it, so the map equals
// one worked out whole): as many as asked, and at least as many as keep each
// within a band.  A larger screenshot has no stripes: texture_mask works it
// out band by band.
class VarianceStripes {
 public:
  VarianceStripes(const cv::Mat& bgr, double sigma, int stripes);
  int size() const { return stripes_; }
  // Stripes from 0 to size() - 1, each once; distinct ones on any threads.
  // True for the call that worked out the last stripe left.
  bool work_out(int stripe);
  // The map, once every stripe is worked out.
  const cv::Mat& map() const { return var_; }

 private:
  cv::Mat bgr_;
  double sigma_;
  int stripes_;
  cv::Mat var_;
  std::atomic<int> left_;
};

}  // namespace kx::chatlens
