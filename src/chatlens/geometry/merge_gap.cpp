/*
 * Derives the row-merging distance from the line heights, leaving out noise lines so that specks
 * cannot pull the median down.
 */
#include "chatlens/geometry/merge_gap.hpp"

#include <algorithm>
#include <vector>

namespace kx::chatlens {
namespace {

constexpr double kNoiseHeight = 4.0;  // lines this high or lower are noise
constexpr double kGapPerLineHeight = 1.55;

}  // namespace

double estimate_merge_gap(const Boxes& boxes, double fallback) {
  std::vector<double> heights;
  for (const OcrBox& b : boxes)
    if (b.h() > kNoiseHeight) heights.push_back(b.h());
  if (heights.empty()) return fallback;
  std::sort(heights.begin(), heights.end());
  // Heights 20, 22 and 24 give 22 * 1.55 = 34.1, above a floor of 28; a median of 18 gives 27.9,
  // so the floor wins.
  const double gap = heights[heights.size() / 2] * kGapPerLineHeight;
  return gap > fallback ? gap : fallback;
}

}  // namespace kx::chatlens
