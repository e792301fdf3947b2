/*
 * Measures the grey deviation of each row, smooths it and collects runs of rows below a threshold
 * taken from the block's own median. Blocks under 200 rows or 40 columns after clipping to the
 * image give an empty list.
 */
#include "chatlens/borrowed/find_texture_valley_ys_in_rect.hpp"

#include <algorithm>

#include <opencv2/imgproc.hpp>

#include "chatlens/media/row_texture.hpp"
#include "common/pysem/number.hpp"

namespace kx::chatlens {
namespace {

constexpr int kMinHeight = 200;
constexpr int kMinWidth = 40;
constexpr int kMinRun = 5;
constexpr int kMaxRun = 52;

}  // namespace

std::vector<int> find_texture_valley_ys_in_rect(const cv::Mat& bgr, FRect rect) {
  if (bgr.empty()) return {};
  const int x1 = std::max(0, static_cast<int>(rect.x1)), y1 = std::max(0, static_cast<int>(rect.y1));
  const int x2 = std::min(static_cast<int>(rect.x2), bgr.cols), y2 = std::min(static_cast<int>(rect.y2), bgr.rows);
  if (y2 - y1 < kMinHeight || x2 - x1 < kMinWidth) return {};
  const std::vector<double> raw = grey_row_deviation(bgr, x1, y1, x2, y2);
  const int n = static_cast<int>(raw.size());
  // The kernel size 2k + 1 must be odd; 900 rows give k = 10 and a kernel of 21.
  const int k = std::max(3, (y2 - y1) / 90);
  // The matrix wraps raw's buffer without copying, so raw must outlive the blur.
  cv::Mat column(n, 1, CV_64F, const_cast<double*>(raw.data())), smooth;
  cv::GaussianBlur(column, smooth, cv::Size(1, 2 * k + 1), 0);
  std::vector<double> s(smooth.begin<double>(), smooth.end<double>());
  const double med = py::median(s);
  // A median of 30 gives 15.6; a median of 15 would give 7.8 and is raised to 10.
  const double thr = std::max(10.0, std::min(0.52 * med, med - 6.0));
  const int lo = static_cast<int>(n * 0.14), edge = static_cast<int>(n * 0.1);
  std::vector<int> ys;
  int i = 0;
  while (i < n) {
    // Only the row where a run is entered is tested against the margins, so a band that begins
    // above lo is measured from lo on.
    if (s[i] <= thr && lo <= i && i <= n - edge) {
      int j = i;
      while (j < n && s[j] <= thr) ++j;
      // The middle is put back into image rows: y1 = 50 with a run from 300 to 320 gives 360.
      if (j - i >= kMinRun && j - i <= kMaxRun) ys.push_back(y1 + (i + j) / 2);
      i = j;
    } else {
      ++i;
    }
  }
  return ys;
}

}  // namespace kx::chatlens
