#include "chatlens/pixels/background.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include <opencv2/core/hal/intrin.hpp>

#include "chatlens/core/analysis_scope.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {
namespace {

constexpr int kSampleInset = 2;     // px from the edges to the sample points
constexpr int kStripDivisor = 40;   // strip width = image width // 40 ...
constexpr int kMinStripWidth = 2;   // ... and at least 2 px
constexpr int kMinPatchSide = 2;    // px: smaller patches are not measured
constexpr int kSumRunPixels = 4096; // of a row, summed in 32-bit lanes before they are added up

using Sample = std::array<double, 3>;

Sample pixel_sample(const cv::Mat& bgr, int row, int col) {
  const auto& p = bgr.at<cv::Vec3b>(row, col);
  return {double(p[0]), double(p[1]), double(p[2])};
}

Sample column_strip_mean(const cv::Mat& bgr, int col0, int col1) {
  const cv::Scalar m = cv::mean(bgr(cv::Range::all(), cv::Range(col0, col1)));
  return {m[0], m[1], m[2]};
}

std::tuple<double, double, double> estimate_chat_bg_uncached(const cv::Mat& bgr) {
  const int h = bgr.rows, w = bgr.cols;
  // Images under 3 x 3 sample their last row or column instead of row 2.
  const std::array<int, 3> rows{std::min(kSampleInset, h - 1), h / 2, std::max(h - 3, 0)};
  const std::array<int, 3> cols{std::min(kSampleInset, w - 1), w / 2, std::max(w - 3, 0)};
  std::array<Sample, 11> samples{};
  std::size_t n = 0;
  for (int r : rows)
    for (int c : cols) samples[n++] = pixel_sample(bgr, r, c);
  const int strip = std::min(w, std::max(w / kStripDivisor, kMinStripWidth));
  samples[n++] = column_strip_mean(bgr, 0, strip);
  samples[n++] = column_strip_mean(bgr, w - strip, w);
  Sample median{};
  for (int ch = 0; ch < 3; ++ch) {
    std::array<double, 11> values{};
    for (std::size_t i = 0; i < samples.size(); ++i) values[i] = samples[i][ch];
    std::nth_element(values.begin(), values.begin() + 5, values.end());
    median[ch] = values[5];
  }
  return {median[0], median[1], median[2]};
}

// A BGR patch's sums of each channel's values and of all values' squares,
// in one read.  Every sum is a whole number, as a plain loop counts it.
struct PatchSums {
  std::array<std::uint64_t, 3> channels{};
  std::uint64_t squares = 0;
};

PatchSums patch_sums(const cv::Mat& patch) {
  PatchSums sums;
  for (int y = 0; y < patch.rows; ++y) {
    const std::uint8_t* p = patch.ptr<std::uint8_t>(y);
    int x = 0;
#if CV_SIMD128
    // A lane of the dot products sums four values (or their squares) a
    // step, so a run of kSumRunPixels stays well within 32 bits.
    const cv::v_uint8x16 ones = cv::v_setall_u8(1);
    while (x + 16 <= patch.cols) {
      cv::v_uint32x4 b_sum = cv::v_setzero_u32(), g_sum = b_sum, r_sum = b_sum, squares = b_sum;
      for (const int end = std::min(patch.cols, x + kSumRunPixels); x + 16 <= end; x += 16) {
        cv::v_uint8x16 b, g, r;
        cv::v_load_deinterleave(p + 3 * x, b, g, r);
        b_sum = cv::v_dotprod_expand(b, ones, b_sum);
        g_sum = cv::v_dotprod_expand(g, ones, g_sum);
        r_sum = cv::v_dotprod_expand(r, ones, r_sum);
        squares = cv::v_dotprod_expand(b, b, squares);
        squares = cv::v_dotprod_expand(g, g, squares);
        squares = cv::v_dotprod_expand(r, r, squares);
      }
      sums.channels[0] += cv::v_reduce_sum(b_sum);
      sums.channels[1] += cv::v_reduce_sum(g_sum);
      sums.channels[2] += cv::v_reduce_sum(r_sum);
      sums.squares += cv::v_reduce_sum(squares);
    }
#endif
    for (const std::uint8_t* v = p + 3 * x; v < p + 3 * patch.cols; v += 3)
      for (int c = 0; c < 3; ++c) {
        sums.channels[c] += v[c];
        sums.squares += std::uint64_t{v[c]} * v[c];
      }
  }
  return sums;
}

// The statistics of a patch of at least the least side.
std::map<std::string, double> patch_stats_of(const cv::Mat& patch) {
  const PatchSums sums = patch_sums(patch);
  const double pixels = double(patch.cols) * double(patch.rows);
  // Pooled population deviation of the 3 x n values: (N*S2 - S1^2) / N^2,
  // in long double so that large patches keep their precision.
  const long double count = 3.0L * pixels;
  const long double total = static_cast<long double>(sums.channels[0] + sums.channels[1] + sums.channels[2]);
  const long double spread = (count * static_cast<long double>(sums.squares) - total * total) / (count * count);
  return {{"std", static_cast<double>(std::sqrt(std::max(spread, 0.0L)))},
          {"mean_b", double(sums.channels[0]) / pixels},
          {"mean_g", double(sums.channels[1]) / pixels},
          {"mean_r", double(sums.channels[2]) / pixels},
          {"area", pixels}};
}

}  // namespace

// Several detectors ask it of the whole screenshot in one analysis: the
// analysis's memory answers all but the first.
std::tuple<double, double, double> estimate_chat_bg_bgr(const cv::Mat& bgr) {
  if (bgr.empty()) throw std::invalid_argument("bgr must be an image, not None or empty");
  require_bgr_image(bgr, "bgr");
  return detect_once<std::tuple<double, double, double>>("chat_bg_bgr", bgr, [&] { return estimate_chat_bg_uncached(bgr); });
}

BgrF chat_background(const cv::Mat& bgr) {
  const auto [b, g, r] = estimate_chat_bg_bgr(bgr);
  return {float(b), float(g), float(r)};
}

// The passes ask again about the same picture: the analysis's memory
// answers for a patch it has seen.
std::map<std::string, double> patch_stats(const cv::Mat& bgr, int x1, int y1, int x2, int y2) {
  require_bgr_image(bgr, "bgr");
  x1 = std::max(0, x1), y1 = std::max(0, y1);
  x2 = std::min(bgr.cols, x2), y2 = std::min(bgr.rows, y2);
  if (x2 - x1 < kMinPatchSide || y2 - y1 < kMinPatchSide)
    return {{"std", 0.0}, {"mean_b", 0.0}, {"mean_g", 0.0}, {"mean_r", 0.0}, {"area", 0.0}};
  const cv::Mat patch = bgr(cv::Range(y1, y2), cv::Range(x1, x2));
  return detect_once<std::map<std::string, double>>("patch_stats", patch, [&] { return patch_stats_of(patch); });
}

BgrF mean_colour(const cv::Mat& bgr, cv::Rect r) {
  const cv::Scalar m = cv::mean(bgr(r));
  return BgrF{static_cast<float>(m[0]), static_cast<float>(m[1]), static_cast<float>(m[2])};
}

bool mean_shows_background(const cv::Mat& bgr, cv::Rect r, const PageLook& look) {
  return colour_gap(mean_colour(bgr, r), look.background) <= look.colour_tolerance();
}

}  // namespace kx::chatlens
