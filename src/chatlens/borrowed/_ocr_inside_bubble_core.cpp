#include "chatlens/borrowed/_ocr_inside_bubble_core.hpp"

#include <algorithm>

#include "chatlens/borrowed/_boxes_in_rect.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/setup/patterns.hpp"

namespace kx::chatlens {
namespace {

constexpr int kMinMargin = 2;
constexpr double kTopMarginRatio = 0.1;
constexpr double kBottomMarginRatio = 0.06;
constexpr double kBadgeLeftZone = 8.0;
constexpr double kBadgeMaxWidth = 24.0;

}  // namespace

Boxes ocr_inside_bubble_core(const Boxes& boxes, IRect rect) {
  const int h = std::max(1, rect.y2 - rect.y1);
  const double top = rect.y1 + std::max(kMinMargin, static_cast<int>(h * kTopMarginRatio));
  const double bottom = rect.y2 - std::max(kMinMargin, static_cast<int>(h * kBottomMarginRatio));
  Boxes out;
  for (const OcrBox& b : boxes_in_rect(boxes, rect, 0, 8)) {
    if (b.cy() < top || b.cy() > bottom) continue;
    const py::Text t = py::strip(b.text);
    if (t.empty() || looks_like_sender_label(t) || k::EXTERNAL_WECHAT_SENDER_RE.matches(t)) continue;
    if (b.cx() < rect.x1 + kBadgeLeftZone && k::BADGE_NUM_RE.matches(t) && b.w() < kBadgeMaxWidth) continue;
    out.push_back(b);
  }
  return out;
}

}  // namespace kx::chatlens
