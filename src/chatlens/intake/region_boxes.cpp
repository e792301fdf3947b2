/*
 * Selects the OCR lines that belong to a region and, more narrowly, to the body of a bubble. A
 * padded rect test gives the candidates; the core selection then drops lines in the margins, blank
 * lines, nickname rows and edge badges, and the bubble's text is joined from the rest. Selection
 * works on indices and the box-returning forms copy from them, so both give the same lines in the
 * same order.
 */
#include "chatlens/intake/region_boxes.hpp"

#include <algorithm>

#include "chatlens/intake/clustering.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/setup/patterns.hpp"

namespace kx::chatlens {
namespace {

constexpr double kCoreTopShare = 0.1, kCoreBottomShare = 0.06;
constexpr int kMinCoreMargin = 2;
constexpr double kBadgeEdgeReach = 8.0;  // px right of the bubble's left edge
constexpr double kBadgeMaxWidth = 24.0;

FRect as_frect(IRect r) { return {double(r.x1), double(r.y1), double(r.x2), double(r.y2)}; }

bool is_nickname_row(const Text& t) {
  return looks_like_sender_label(t) || k::EXTERNAL_WECHAT_SENDER_RE.matches(t);
}

bool is_left_edge_badge(const OcrBox& b, const Text& t, double rx1) {
  // All three tests must hold, so a wide number or one further inside the bubble stays text.
  return b.cx() < rx1 + kBadgeEdgeReach && k::BADGE_NUM_RE.matches(t) && b.w() < kBadgeMaxWidth;
}

}  // namespace

BoxIndices boxes_in_rect_indices(const Boxes& boxes, FRect rect, int y_pad, int x_pad) {
  BoxIndices out;
  for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
    const OcrBox& b = boxes[i];
    if (b.cy() >= rect.y1 - y_pad && b.cy() <= rect.y2 + y_pad && b.x2 >= rect.x1 - x_pad && b.x1 <= rect.x2 + x_pad)
      out.push_back(i);
  }
  return out;
}

Boxes boxes_in_rect(const Boxes& boxes, IRect rect, int y_pad, int x_pad) {
  return pick_boxes(boxes, boxes_in_rect_indices(boxes, as_frect(rect), y_pad, x_pad));
}

BoxIndices ocr_inside_bubble_core_indices(const Boxes& boxes, FRect rect) {
  const double h = std::max(1.0, rect.y2 - rect.y1);
  // A bubble 100 high loses 10 px at the top and 6 at the bottom; one 20 high loses the minimum of
  // 2 at each end.
  const double top = rect.y1 + std::max(kMinCoreMargin, static_cast<int>(h * kCoreTopShare));
  const double bottom = rect.y2 - std::max(kMinCoreMargin, static_cast<int>(h * kCoreBottomShare));
  BoxIndices core;
  for (int i : boxes_in_rect_indices(boxes, rect, 0)) {
    const OcrBox& b = boxes[i];
    if (b.cy() < top || b.cy() > bottom) continue;
    const Text t = py::strip(b.text);
    if (t.empty() || is_nickname_row(t) || is_left_edge_badge(b, t, rect.x1)) continue;
    core.push_back(i);
  }
  return core;
}

Boxes ocr_inside_bubble_core(const Boxes& boxes, IRect rect) {
  return pick_boxes(boxes, ocr_inside_bubble_core_indices(boxes, as_frect(rect)));
}

Text bubble_core_text(const Boxes& boxes, FRect rect) {
  return py::strip(join_cluster_text(pick_boxes(boxes, ocr_inside_bubble_core_indices(boxes, rect))));
}

bool rect_has_meaningful_ocr(const Boxes& boxes, FRect rect) { return !bubble_core_text(boxes, rect).empty(); }

const Boxes& boxes_or_empty(const std::optional<Boxes>& boxes) {
  // Static, so the reference stays valid after the return. Otherwise it refers into the argument,
  // which must outlive its use.
  static const Boxes none;
  return boxes ? *boxes : none;
}

Boxes pick_boxes(const Boxes& boxes, const BoxIndices& indices) {
  Boxes out;
  out.reserve(indices.size());
  // The indices must come from this same list, as they are not range-checked.
  for (int i : indices) out.push_back(boxes[i]);
  return out;
}

}  // namespace kx::chatlens
