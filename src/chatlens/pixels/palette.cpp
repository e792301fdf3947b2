#include "chatlens/pixels/palette.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <opencv2/core/utility.hpp>

#include "chatlens/core/helper_pool.hpp"
#include "chatlens/pixels/background.hpp"
#include "chatlens/pixels/colour_counts.hpp"
#include "chatlens/pixels/colour_masks.hpp"

namespace kx::chatlens {
namespace {

constexpr double kSampleBudget = 400'000;  // pixels a palette question reads at most
constexpr float kNoiseWindow = 24.f;       // summed gap from the background of the pixels its noise counts
constexpr float kMadToSigma = 1.4826f;     // median absolute deviation to standard deviation
constexpr double kReceivedColumnsShare = 0.75;  // received bubbles stand left of this share of the width
constexpr double kOwnColumnsShare = 0.25;       // own bubbles right of it
constexpr int kNeutralSpread = 8;          // max - min channel of a received (white or grey) fill
constexpr float kLighterThanBackground = 2.f;  // lightness levels a received fill stands above the background
constexpr int kOwnMinSpread = 14;          // max - min channel of an own (coloured) fill
constexpr float kOwnMinLightness = 140.f;
constexpr double kMinFillShare = 0.001;    // of the sampled pixels, for a fill to count as measured
constexpr int kMinFillSamples = 30;

struct Grid {
  int step = 1;
  int samples = 0;
};

Grid sample_grid(const cv::Mat& bgr) {
  const double area = double(bgr.rows) * bgr.cols;
  Grid g;
  g.step = std::max(1, int(std::ceil(std::sqrt(area / kSampleBudget))));
  g.samples = ((bgr.rows + g.step - 1) / g.step) * ((bgr.cols + g.step - 1) / g.step);
  return g;
}

BgrF to_bgrf(const cv::Vec3b& p) { return {float(p[0]), float(p[1]), float(p[2])}; }

int spread(const cv::Vec3b& p) { return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}); }

float lightness_of(const cv::Vec3b& p) { return (float(p[0]) + float(p[1]) + float(p[2])) / 3.f; }

// Is the pixel part of a flat area: its right and lower neighbours one
// sample step away show the same colour, as a fill does and a photo's grain
// does not?
bool is_flat_at(const cv::Mat& bgr, int y, int x, int step, float tolerance) {
  const cv::Vec3b& p = bgr.at<cv::Vec3b>(y, x);
  const BgrF c = to_bgrf(p);
  const int xr = std::min(bgr.cols - 1, x + step), yd = std::min(bgr.rows - 1, y + step);
  const cv::Vec3b& right = bgr.at<cv::Vec3b>(y, xr);
  const cv::Vec3b& down = bgr.at<cv::Vec3b>(yd, x);
  return colour_gap(right[0], right[1], right[2], c) <= tolerance && colour_gap(down[0], down[1], down[2], c) <= tolerance;
}

float background_noise(const cv::Mat& bgr, const BgrF& bg, const Grid& grid) {
  std::vector<float> deviations;
  for (int y = 0; y < bgr.rows; y += grid.step) {
    const cv::Vec3b* row = bgr.ptr<cv::Vec3b>(y);
    for (int x = 0; x < bgr.cols; x += grid.step) {
      const cv::Vec3b& p = row[x];
      if (colour_gap(p[0], p[1], p[2], bg) <= kNoiseWindow) deviations.push_back(std::abs(float(p[1]) - bg.g));
    }
  }
  if (deviations.empty()) return 0.f;
  auto mid = deviations.begin() + deviations.size() / 2;
  std::nth_element(deviations.begin(), mid, deviations.end());
  return kMadToSigma * *mid;
}

// The mean colour of the sampled pixels within the tolerance of `key`'s colour.
BgrF refined_colour(const cv::Mat& bgr, const Grid& grid, std::uint32_t key, float tolerance, int x0, int x1,
                    int& count) {
  const BgrF seed = to_bgrf(colour_of(key));
  double sb = 0, sg = 0, sr = 0;
  count = 0;
  for (int y = 0; y < bgr.rows; y += grid.step) {
    const cv::Vec3b* row = bgr.ptr<cv::Vec3b>(y);
    for (int x = x0 - x0 % grid.step; x < x1; x += grid.step) {
      const cv::Vec3b& p = row[x];
      if (colour_gap(p[0], p[1], p[2], seed) > tolerance) continue;
      sb += p[0], sg += p[1], sr += p[2];
      ++count;
    }
  }
  if (count == 0) return seed;
  return {float(sb / count), float(sg / count), float(sr / count)};
}

// The most frequent flat colour among the sampled pixels of columns
// [x0, x1) that `fits`, refined to the mean of its close pixels; none when
// too few pixels show it.
template <class Fits>
std::optional<BgrF> leading_flat_colour(const cv::Mat& bgr, const Grid& grid, int x0, int x1, float tolerance,
                                        Fits&& fits) {
  ColourCounts counts;
  for (int y = 0; y < bgr.rows; y += grid.step) {
    const cv::Vec3b* row = bgr.ptr<cv::Vec3b>(y);
    for (int x = x0 - x0 % grid.step; x < x1; x += grid.step) {
      const cv::Vec3b& p = row[x];
      if (fits(p) && is_flat_at(bgr, y, x, grid.step, tolerance)) counts.add(colour_key(p), 1);
    }
  }
  const std::optional<std::uint32_t> lead = counts.most_frequent();
  if (!lead) return std::nullopt;
  int count = 0;
  const BgrF colour = refined_colour(bgr, grid, *lead, tolerance, x0, x1, count);
  const int needed = std::max(kMinFillSamples, int(kMinFillShare * grid.samples));
  if (count < needed) return std::nullopt;
  return colour;
}

}  // namespace

void measure_palette(const cv::Mat& bgr, PageLook& look) {
  const Grid grid = sample_grid(bgr);
  look.background = chat_background(bgr);
  look.noise = background_noise(bgr, look.background, grid);
  const float tolerance = look.colour_tolerance();
  const float bg_light = lightness(look.background);
  const int w = bgr.cols;
  const auto received_fill = [&] {
    return leading_flat_colour(
        bgr, grid, 0, std::max(1, int(w * kReceivedColumnsShare)), tolerance, [&](const cv::Vec3b& p) {
          return spread(p) <= kNeutralSpread && lightness_of(p) >= bg_light + kLighterThanBackground &&
                 colour_gap(p[0], p[1], p[2], look.background) > tolerance;
        });
  };
  const auto own_fill = [&] {
    return leading_flat_colour(bgr, grid, std::min(w - 1, int(w * kOwnColumnsShare)), w, tolerance,
                               [&](const cv::Vec3b& p) {
                                 return spread(p) >= kOwnMinSpread && lightness_of(p) >= kOwnMinLightness;
                               });
  };
  // The two fills are measured side by side (a helper takes one, where
  // OpenCV may use more than the calling thread): each reads the whole grid.
  const unsigned helpers = cv::getNumThreads() > 1 ? 1U : 0U;
  run_with_helpers(2, helpers, [&](int task) {
    if (task == 0)
      look.received_fill = received_fill();
    else
      look.own_fill = own_fill();
  });
}

}  // namespace kx::chatlens
