/*
 * Finds low-texture horizontal bands in an image region and, separately, cuts a rect at given
 * heights. The search clamps the rect to the image, reduces each grey row to one standard
 * deviation, smooths that profile and takes runs under a threshold derived from its median. The
 * cut reads no pixels: it accepts heights from any source, as long as they share the rect's
 * coordinate system.
 */
#include "chatlens/geometry/valleys.hpp"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "chatlens/pixels/background.hpp"
#include "chatlens/items/item_rules.hpp"
#include "common/pysem/number.hpp"

namespace kx::chatlens {
namespace {

constexpr int kMinSearchHeight = 200;
constexpr int kMinSearchWidth = 40;
constexpr int kRowsPerSmoothingStep = 90;  // kernel half height: rows // 90, at least 3
constexpr int kMinSmoothingHalf = 3;
constexpr double kValleyShareOfMedian = 0.52;
constexpr double kValleyMarginBelowMedian = 6.0;
constexpr double kMinValleyThreshold = 10.0;
constexpr double kTopSkipShare = 0.14;
constexpr double kBottomSkipShare = 0.1;
constexpr int kMinValleyRun = 5;
constexpr int kMaxValleyRun = 52;
constexpr double kCutBand = 2.0;  // rows on each side of a cut left out of every piece

// Per-row population standard deviation of the grey crop.
std::vector<float> row_texture_profile(const cv::Mat& grey) {
  std::vector<float> profile(static_cast<std::size_t>(grey.rows));
  for (int r = 0; r < grey.rows; ++r) {
    const float* row = grey.ptr<float>(r);
    double sum = 0.0;
    for (int c = 0; c < grey.cols; ++c) sum += row[c];
    const double mean = sum / grey.cols;
    double sq = 0.0;
    for (int c = 0; c < grey.cols; ++c) sq += (row[c] - mean) * (row[c] - mean);
    profile[static_cast<std::size_t>(r)] = static_cast<float>(std::sqrt(sq / grey.cols));
  }
  return profile;
}

std::vector<double> smoothed_profile(std::vector<float> profile) {
  const int n = static_cast<int>(profile.size());
  // 900 rows give k = 10 and a 21-row kernel; below 360 rows it stays at 7. The form 2k + 1 keeps
  // the size odd, as GaussianBlur requires.
  const int k = std::max(kMinSmoothingHalf, n / kRowsPerSmoothingStep);
  // Wraps the vector's memory without copying, so profile must outlive column.
  cv::Mat column(n, 1, CV_32F, profile.data());
  cv::Mat blurred;
  cv::GaussianBlur(column, blurred, cv::Size(1, 2 * k + 1), 0);
  std::vector<double> s(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) s[static_cast<std::size_t>(i)] = blurred.at<float>(i, 0);
  return s;
}

double valley_threshold(const std::vector<double>& s) {
  const double base = py::median(s);
  // A median of 50 gives min(26, 44) = 26; a median of 15 gives min(7.8, 9) = 7.8, raised to 10.
  return std::max(kMinValleyThreshold, std::min(base * kValleyShareOfMedian, base - kValleyMarginBelowMedian));
}

}  // namespace

std::vector<int> find_texture_valley_ys_in_rect(const cv::Mat& bgr, IRect rect) {
  if (bgr.empty()) return {};
  require_bgr_image(bgr, "bgr");
  const int x1 = std::max(0, rect.x1), x2 = std::min(bgr.cols, rect.x2);
  const int y1 = std::max(0, rect.y1), y2 = std::min(bgr.rows, rect.y2);
  // Also stops a rect wholly outside the image, whose clamped span is zero or negative, before the
  // crop is taken.
  if (y2 - y1 < kMinSearchHeight || x2 - x1 < kMinSearchWidth) return {};
  cv::Mat grey8, grey;
  cv::cvtColor(bgr(cv::Range(y1, y2), cv::Range(x1, x2)), grey8, cv::COLOR_BGR2GRAY);
  grey8.convertTo(grey, CV_32F);
  const std::vector<double> s = smoothed_profile(row_texture_profile(grey));
  const double thr = valley_threshold(s);
  const int n = static_cast<int>(s.size());
  const int top_skip = trunc_px(n * kTopSkipShare);
  const int bottom_skip = trunc_px(n * kBottomSkipShare);
  std::vector<int> ys;
  int i = 0;
  while (i < n) {
    // Only the start of a run is tested: with 500 rows it must lie in 70 to 450, though the run
    // may go on past that. A run already low above top_skip is counted from top_skip.
    if (s[static_cast<std::size_t>(i)] <= thr && top_skip <= i && i <= n - bottom_skip) {
      int j = i;
      while (j < n && s[static_cast<std::size_t>(j)] <= thr) ++j;
      const int run = j - i;
      // j is one past the run, so i = 100 and j = 110 give a run of 10 and centre 105, shifted by
      // y1 out of the crop.
      if (run >= kMinValleyRun && run <= kMaxValleyRun) ys.push_back(y1 + (i + j) / 2);
      i = j;
    } else {
      ++i;
    }
  }
  return ys;
}

std::vector<IRect> split_local_rect_at_valleys(double lx1, double ly1, double lx2, double ly2,
                                               const std::vector<double>& valley_ys, double min_seg_h) {
  std::vector<double> ys(valley_ys);
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  std::vector<double> cuts;
  for (double y : ys)
    if (ly1 + min_seg_h < y && y < ly2 - min_seg_h) cuts.push_back(y);
  if (cuts.empty()) return {};
  std::vector<IRect> pieces;
  double cursor = ly1;
  for (double y : cuts) {
    // For a rect from 0 to 500, a minimum of 100 and cuts at 200 and 250, this yields 0-198, skips
    // the 48 px between the cuts, and the last piece is 252-500.
    if (y - cursor >= min_seg_h) pieces.push_back({trunc_px(lx1), trunc_px(cursor), trunc_px(lx2), trunc_px(y - kCutBand)});
    cursor = y + kCutBand;
  }
  if (ly2 - cursor >= min_seg_h) pieces.push_back({trunc_px(lx1), trunc_px(cursor), trunc_px(lx2), trunc_px(ly2)});
  if (pieces.size() < 2) return {};
  return pieces;
}

}  // namespace kx::chatlens
