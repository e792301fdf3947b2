#include "chatlens/items/line_geometry.hpp"

#include <algorithm>

namespace kx::chatlens {
namespace {

constexpr double kWrapColumnMinOverlap = 0.12;
constexpr double kWrapColumnMaxStartShift = 8.0;
constexpr double kBubbleLineMinOverlap = 0.08;
constexpr double kTextLineMaxHeight = 56.0;
constexpr double kTextLineMinAspect = 2.8;

// Overlap of [l1, r1] and [l2, r2] over the narrower span (at least 1 wide);
// negative when the spans are apart.
double overlap_ratio(double l1, double r1, double l2, double r2) {
  const double overlap = std::min(r1, r2) - std::max(l1, l2);
  return overlap / std::max(1.0, std::min(r1 - l1, r2 - l2));
}

}  // namespace

bool ocr_boxes_same_wrap_column(const OcrBox& prev, const OcrBox& cur) {
  if (overlap_ratio(prev.x1, prev.x2, cur.x1, cur.x2) >= kWrapColumnMinOverlap) return true;
  return cur.x1 <= prev.x2 + kWrapColumnMaxStartShift;
}

bool bubble_line_x_overlap(const PseudoItem& prev, const PseudoItem& cur) {
  return overlap_ratio(prev.rect.x1, prev.rect.x2, cur.rect.x1, cur.rect.x2) >= kBubbleLineMinOverlap;
}

bool is_text_line_bubble_shape(double bw, double bh) {
  if (bw <= 0 || bh <= 0) return false;
  if (bh > kTextLineMaxHeight) return false;
  return bw / bh >= kTextLineMinAspect;
}

}  // namespace kx::chatlens
