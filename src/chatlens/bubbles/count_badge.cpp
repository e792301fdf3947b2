/*
 * Makes one pass over the OCR lines, keeps the smallest by area that passes the digit pattern and
 * the fit test, and converts only that one to a number.
 */
#include "chatlens/bubbles/count_badge.hpp"

#include <algorithm>

#include "chatlens/setup/patterns.hpp"

namespace kx::chatlens {
namespace {

constexpr double kMaxBadgeShare = 0.35;
constexpr double kCentreSlack = 4.0;

bool fits_badge(const OcrBox& b, const FRect& rect, double w, double h) {
  if (b.w() > kMaxBadgeShare * w || b.h() > kMaxBadgeShare * h) return false;
  if (b.cx() < rect.x1 - kCentreSlack || b.cx() > rect.x2 + kCentreSlack) return false;
  return !(b.cy() < rect.y1 - kCentreSlack || b.cy() > rect.y2 + kCentreSlack);
}

}  // namespace

std::optional<int> extract_count_badge(const Boxes& ocr_boxes, FRect rect) {
  // The floor of 1 keeps the size limits positive for an empty or inverted rect; a block 200 px
  // wide admits lines up to 70 px wide.
  const double w = std::max(1.0, rect.x2 - rect.x1), h = std::max(1.0, rect.y2 - rect.y1);
  const OcrBox* best = nullptr;
  for (const OcrBox& b : ocr_boxes) {
    if (!k::BADGE_NUM_RE.matches(py::strip(b.text)) || !fits_badge(b, rect, w, h)) continue;
    if (!best || b.w() * b.h() < best->w() * best->h()) best = &b;
  }
  if (!best) return std::nullopt;
  const std::optional<long long> value = py::to_int(py::strip(best->text));
  // A zero here ends the search: no larger line is tried instead.
  if (!value || *value <= 0) return std::nullopt;
  return static_cast<int>(*value);
}

}  // namespace kx::chatlens
