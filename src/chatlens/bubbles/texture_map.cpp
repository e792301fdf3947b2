#include "chatlens/bubbles/texture_map.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include "chatlens/bubbles/selection.hpp"

namespace kx::chatlens {
namespace {

// Pixels in a band's own rows. A band's maps take about 9 bytes a pixel; a
// megapixel holds a usual chat window whole, whose variance map is then
// worked out once (a taller screenshot's, up to four times: once to count
// it at the settled ranges' ends, twice for the percentiles, once for the
// mask).
constexpr int kBandPixels = 1 << 20;
constexpr int kMinBandRows = 32;
constexpr int kStripeRows = 128;  // rows of a stripe of the variance map, at least
// A screenshot up to this many pixels (a large window on a 4K screen) keeps
// its variance map whole, at most 16 MiB, worked out once in stripes of a
// band at most: the threshold and the mask read it, where bands would work
// it out up to four times.
constexpr std::size_t kWholeMapPixels = std::size_t{1} << 22;

int band_rows(int cols) { return std::max(kMinBandRows, kBandPixels / std::max(1, cols)); }

bool keeps_whole_map(const cv::Mat& bgr) { return bgr.total() <= kWholeMapPixels; }

// The fewest stripes whose rows stay within a band.
int bands_of(const cv::Mat& bgr) {
  const int rows = band_rows(bgr.cols);
  return (bgr.rows + rows - 1) / rows;
}

// The rows a Gaussian blur reaches on each side: OpenCV's kernel for float
// images spans 8 sigma + 1 pixels, rounded to odd.
int blur_reach(double sigma) { return (cvRound(sigma * 8 + 1) | 1) / 2; }

// The local variance of rows y0..y1-1, from those rows and the rows the
// blur reaches beyond them (the image's own edges are its edges here too).
// Two float buffers serve: the grey values become their squares in place,
// and the variance is written over the blurred mean.
cv::Mat variance_rows(const cv::Mat& bgr, int y0, int y1, double sigma) {
  const int reach = blur_reach(sigma);
  const int top = std::max(0, y0 - reach), bottom = std::min(bgr.rows, y1 + reach);
  cv::Mat g, mu;
  {
    cv::Mat grey8;
    cv::cvtColor(bgr.rowRange(top, bottom), grey8, cv::COLOR_BGR2GRAY);
    grey8.convertTo(g, CV_32F);
  }
  cv::GaussianBlur(g, mu, cv::Size(0, 0), sigma);
  cv::multiply(g, g, g);
  cv::GaussianBlur(g, g, cv::Size(0, 0), sigma);
  cv::Mat var = mu.rowRange(y0 - top, y1 - top);
  for (int r = 0; r < var.rows; ++r) {
    const float* m2 = g.ptr<float>(r + y0 - top);
    float* v = var.ptr<float>(r);
    for (int c = 0; c < var.cols; ++c) {
      const float d = m2[c] - v[c] * v[c];
      v[c] = d > 0.0f ? d : 0.0f;
    }
  }
  return var;
}

// The threshold, in float32 as the mask meets the float32 map in the array
// library, from the variance's percentiles.
double threshold_of(const std::vector<float>& percentiles, const TextureMaskRule& rule) {
  return static_cast<float>(rule.threshold(percentiles));
}

// The finite ends of the rule's settled ranges.
std::vector<float> settling_cuts(const TextureMaskRule& rule) {
  std::vector<float> cuts;
  for (const SettledThreshold& settled : rule.settled)
    for (const auto& [low, high] : settled.ranges)
      for (float end : {low, high})
        if (std::isfinite(end) && std::find(cuts.begin(), cuts.end(), end) == cuts.end()) cuts.push_back(end);
  return cuts;
}

// The threshold of the first settled range the percentiles lie in, if any.
std::optional<double> settled_threshold(const CutCounts& counts, const TextureMaskRule& rule) {
  for (const SettledThreshold& settled : rule.settled) {
    bool within = true;
    for (std::size_t i = 0; within && i < rule.percentiles.size(); ++i)
      within = counts.percentile_within(rule.percentiles[i], settled.ranges[i].first, settled.ranges[i].second);
    if (within) return static_cast<float>(settled.threshold);
  }
  return std::nullopt;
}

// ... from the variance values a stream plays.
double threshold_of(const FloatStream& play, std::size_t n, const TextureMaskRule& rule) {
  if (!rule.settled.empty())
    if (const auto settled = settled_threshold(count_at_cuts(play, n, settling_cuts(rule)), rule)) return *settled;
  return threshold_of(linear_percentiles_f32(play, n, rule.percentiles), rule);
}

// ... from a whole variance map, counted in place (the map is made
// continuous; another is copied first).
double threshold_of(const cv::Mat& var, const TextureMaskRule& rule) {
  const cv::Mat whole = var.isContinuous() ? var : var.clone();
  const std::span<const float> values(whole.ptr<float>(), whole.total());
  if (!rule.settled.empty())
    if (const auto settled = settled_threshold(count_at_cuts(values, settling_cuts(rule)), rule)) return *settled;
  return threshold_of(linear_percentiles_f32_counted(values, rule.percentiles), rule);
}

double variance_threshold(const cv::Mat& bgr, const TextureMaskRule& rule) {
  const int band = band_rows(bgr.cols);
  const FloatStream play = [&](const FloatVisitor& visit) {
    for (int y0 = 0; y0 < bgr.rows; y0 += band) {
      const cv::Mat var = variance_rows(bgr, y0, std::min(bgr.rows, y0 + band), rule.sigma);
      visit(std::span<const float>(var.ptr<float>(), var.total()));
    }
  };
  return threshold_of(play, bgr.total(), rule);
}

// Stripes of at least kStripeRows rows, as many for each of OpenCV's
// threads (with one thread, or too few rows, one).
int stripe_count(int rows) {
  const int threads = cv::getNumThreads();
  const int per_thread = threads > 1 ? rows / (threads * kStripeRows) : 0;
  return per_thread > 0 ? threads * per_thread : 1;
}

// The variance of a screenshot that keeps its map whole, its stripes worked
// out side by side on OpenCV's threads (with one stripe, whole).
cv::Mat variance_map(const cv::Mat& bgr, double sigma) {
  VarianceStripes stripes(bgr, sigma, stripe_count(bgr.rows));
  cv::parallel_for_(cv::Range(0, stripes.size()), [&](const cv::Range& range) {
    for (int s = range.start; s < range.end; ++s) (void)stripes.work_out(s);
  });
  return stripes.map();
}

}  // namespace

cv::Mat texture_mask_of_variance(const cv::Mat& var, const TextureMaskRule& rule) {
  cv::Mat mask;
  cv::compare(var, threshold_of(var, rule), mask, cv::CMP_GT);
  clean_mask(mask, rule.cleaning);
  return mask;
}

VarianceStripes::VarianceStripes(const cv::Mat& bgr, double sigma, int stripes)
    : bgr_(bgr), sigma_(sigma), stripes_(keeps_whole_map(bgr) ? std::max({1, stripes, bands_of(bgr)}) : 0),
      left_(stripes_) {
  if (stripes_ > 1) var_.create(bgr.size(), CV_32F);
}

bool VarianceStripes::work_out(int stripe) {
  const int y0 = bgr_.rows * stripe / stripes_, y1 = bgr_.rows * (stripe + 1) / stripes_;
  if (stripes_ == 1)
    var_ = variance_rows(bgr_, y0, y1, sigma_);
  else
    variance_rows(bgr_, y0, y1, sigma_).copyTo(var_.rowRange(y0, y1));
  return --left_ == 0;
}

cv::Mat texture_mask(const cv::Mat& bgr, const TextureMaskRule& rule) {
  if (keeps_whole_map(bgr)) return texture_mask_of_variance(variance_map(bgr, rule.sigma), rule);
  const int band = band_rows(bgr.cols), reach = cleaning_reach(rule.cleaning);
  const double thr = variance_threshold(bgr, rule);
  cv::Mat mask(bgr.size(), CV_8U);
  for (int y0 = 0; y0 < bgr.rows; y0 += band) {
    const int y1 = std::min(bgr.rows, y0 + band);
    const int top = std::max(0, y0 - reach), bottom = std::min(bgr.rows, y1 + reach);
    cv::Mat part;
    cv::compare(variance_rows(bgr, top, bottom, rule.sigma), thr, part, cv::CMP_GT);
    clean_mask(part, rule.cleaning);
    part.rowRange(y0 - top, y1 - top).copyTo(mask.rowRange(y0, y1));
  }
  return mask;
}

}  // namespace kx::chatlens
