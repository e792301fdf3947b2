#include "chatlens/pixels/palette.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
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
constexpr std::size_t kLeadingKeys = 16;    // exact colours a fill's runners-up are sought among
constexpr std::size_t kMostRunnersUp = 3;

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

// The flat colours that fit among the sampled pixels of columns [x0, x1):
// exact colours counted, most frequent first.
template <class Fits>
std::vector<std::uint32_t> leading_flat_keys(const cv::Mat& bgr, const Grid& grid, int x0, int x1, float tolerance,
                                             std::size_t k, Fits&& fits) {
  ColourCounts counts;
  for (int y = 0; y < bgr.rows; y += grid.step) {
    const cv::Vec3b* row = bgr.ptr<cv::Vec3b>(y);
    for (int x = x0 - x0 % grid.step; x < x1; x += grid.step) {
      const cv::Vec3b& p = row[x];
      if (fits(p) && is_flat_at(bgr, y, x, grid.step, tolerance)) counts.add(colour_key(p), 1);
    }
  }
  return counts.leading(k);
}

// The flat colours of columns [x0, x1) that `fits`, most frequent first,
// each refined to the mean of its close pixels: at most `most` of them,
// none within the tolerance of `apart_from` or of one taken before, none
// that too few pixels show.
template <class Fits>
std::vector<BgrF> leading_flat_colours(const cv::Mat& bgr, const Grid& grid, int x0, int x1, float tolerance,
                                       std::size_t most, const std::optional<BgrF>& apart_from, Fits&& fits) {
  std::vector<BgrF> colours;
  const int needed = std::max(kMinFillSamples, int(kMinFillShare * grid.samples));
  const auto near_taken = [&](const BgrF& c) {
    if (apart_from && colour_gap(c, *apart_from) <= tolerance) return true;
    return std::any_of(colours.begin(), colours.end(),
                       [&](const BgrF& taken) { return colour_gap(c, taken) <= tolerance; });
  };
  for (const std::uint32_t key : leading_flat_keys(bgr, grid, x0, x1, tolerance, kLeadingKeys, fits)) {
    if (colours.size() >= most) break;
    if (near_taken(to_bgrf(colour_of(key)))) continue;
    int count = 0;
    const BgrF colour = refined_colour(bgr, grid, key, tolerance, x0, x1, count);
    if (count >= needed && !near_taken(colour)) colours.push_back(colour);
    else if (colours.empty() && !apart_from) break;  // the leading colour is too rare: no fill
  }
  return colours;
}

std::optional<BgrF> first_of(const std::vector<BgrF>& colours) {
  if (colours.empty()) return std::nullopt;
  return colours.front();
}

// Could the pixel show a received fill: white or grey, lighter than the
// background (of lightness `bg_light`) and off it?
bool fits_received(const cv::Vec3b& p, const BgrF& bg, float bg_light, float tolerance) {
  return spread(p) <= kNeutralSpread && lightness_of(p) >= bg_light + kLighterThanBackground &&
         colour_gap(p[0], p[1], p[2], bg) > tolerance;
}

bool fits_own(const cv::Vec3b& p) { return spread(p) >= kOwnMinSpread && lightness_of(p) >= kOwnMinLightness; }

// The received fill's colours, most frequent first (see leading_flat_colours).
std::vector<BgrF> received_fills(const cv::Mat& bgr, const Grid& grid, const PageLook& look, std::size_t most,
                                 const std::optional<BgrF>& apart_from) {
  const int x1 = std::max(1, int(bgr.cols * kReceivedColumnsShare));
  const float tolerance = look.colour_tolerance(), bg_light = lightness(look.background);
  return leading_flat_colours(bgr, grid, 0, x1, tolerance, most, apart_from, [&](const cv::Vec3b& p) {
    return fits_received(p, look.background, bg_light, tolerance);
  });
}

// The own fill's colours, most frequent first.
std::vector<BgrF> own_fills(const cv::Mat& bgr, const Grid& grid, const PageLook& look, std::size_t most,
                            const std::optional<BgrF>& apart_from) {
  const int x0 = std::min(bgr.cols - 1, int(bgr.cols * kOwnColumnsShare));
  return leading_flat_colours(bgr, grid, x0, bgr.cols, look.colour_tolerance(), most, apart_from, fits_own);
}

}  // namespace

void measure_palette(const cv::Mat& bgr, PageLook& look) {
  const Grid grid = sample_grid(bgr);
  look.background = chat_background(bgr);
  look.noise = background_noise(bgr, look.background, grid);
  // The two fills are measured side by side (a helper takes one, where
  // OpenCV may use more than the calling thread): each reads the whole grid.
  const unsigned helpers = cv::getNumThreads() > 1 ? 1U : 0U;
  run_with_helpers(2, helpers, [&](int task) {
    if (task == 0)
      look.received_fill = first_of(received_fills(bgr, grid, look, 1, std::nullopt));
    else
      look.own_fill = first_of(own_fills(bgr, grid, look, 1, std::nullopt));
  });
}

std::vector<BgrF> received_fill_runners_up(const cv::Mat& bgr, const PageLook& look) {
  if (bgr.empty() || bgr.type() != CV_8UC3) return {};
  return received_fills(bgr, sample_grid(bgr), look, kMostRunnersUp, look.received_fill);
}

std::vector<BgrF> own_fill_runners_up(const cv::Mat& bgr, const PageLook& look) {
  if (bgr.empty() || bgr.type() != CV_8UC3) return {};
  return own_fills(bgr, sample_grid(bgr), look, kMostRunnersUp, look.own_fill);
}

}  // namespace kx::chatlens
