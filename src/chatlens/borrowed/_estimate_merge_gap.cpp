/*
 * Scales the joining gap with the typical line height, with the fallback as its lower bound.
 */
#include "chatlens/borrowed/_estimate_merge_gap.hpp"

#include <algorithm>
#include <vector>

namespace kx::chatlens {
namespace {
constexpr double kMinLineHeight = 4.0;
constexpr double kGapPerHeight = 1.55;
}  // namespace

double estimate_merge_gap(const Boxes& boxes, double fallback) {
  std::vector<double> heights;
  for (const OcrBox& b : boxes)
    if (b.h() > kMinLineHeight) heights.push_back(b.h());
  if (heights.empty()) return fallback;
  std::sort(heights.begin(), heights.end());
  // Heights 20, 22, 24 and 30 pick 24, and 1.55 x 24 = 37.2 beats a fallback of 28.
  return std::max(fallback, kGapPerHeight * heights[heights.size() / 2]);
}

}  // namespace kx::chatlens
