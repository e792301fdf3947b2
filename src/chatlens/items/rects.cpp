/*
 * Turns OCR boxes into integer pixel rects and tests rects for containment and overlap. Right and
 * bottom edges are exclusive, and the share tests build on intersection_area, which is 0 for rects
 * that merely touch.
 */
#include "chatlens/items/rects.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "common/pysem/number.hpp"
#include "common/pysem/text.hpp"

namespace kx::chatlens {

FRect cluster_bbox(const Boxes& cluster) {
  if (cluster.empty()) throw std::invalid_argument("a cluster or line of OCR boxes must hold at least one box");
  FRect r{cluster[0].x1, cluster[0].y1, cluster[0].x2, cluster[0].y2};
  for (const auto& b : cluster) {
    r.x1 = std::min(r.x1, b.x1);
    r.y1 = std::min(r.y1, b.y1);
    r.x2 = std::max(r.x2, b.x2);
    r.y2 = std::max(r.y2, b.y2);
  }
  return r;
}

IRect to_abs_rect(double x1, double y1, double x2, double y2, FPoint origin) {
  // Origin and coordinate lose their fractions separately, before the sum: origin 10.9 and x 2.5
  // give 10 + 2 = 12, not 13.
  const long long ox = py::trunc_int(origin.x), oy = py::trunc_int(origin.y);
  const auto at = [](long long o, double v) { return static_cast<int>(o + py::round_int(v)); };
  return {at(ox, x1), at(oy, y1), at(ox, x2), at(oy, y2)};
}

IRect box_pixels(const OcrBox& box) {
  return {static_cast<int>(std::floor(box.x1)), static_cast<int>(std::floor(box.y1)),
          static_cast<int>(std::ceil(box.x2)), static_cast<int>(std::ceil(box.y2))};
}

bool centre_inside(IRect rect, const OcrBox& box) {
  // Half-open, so a centre on the edge two adjoining rects share counts for one of them only.
  return rect.x1 <= box.cx() && box.cx() < rect.x2 && rect.y1 <= box.cy() && box.cy() < rect.y2;
}

std::vector<IRect> text_rows_inside(IRect rect, const Boxes& boxes) {
  std::vector<IRect> rows;
  for (const OcrBox& b : boxes)
    if (centre_inside(rect, b) && !py::strip(b.text).empty()) rows.push_back(box_pixels(b));
  return rows;
}

bool rect_holds(IRect outer, IRect inner, int slack) {
  return outer.x1 - slack <= inner.x1 && outer.y1 - slack <= inner.y1 && inner.x2 <= outer.x2 + slack &&
         inner.y2 <= outer.y2 + slack;
}

int bbox_area(IRect rect) { return std::max(0, rect.x2 - rect.x1) * std::max(0, rect.y2 - rect.y1); }

long long intersection_area(IRect a, IRect b) {
  const long long w = std::min(a.x2, b.x2) - std::max(a.x1, b.x1);
  const long long h = std::min(a.y2, b.y2) - std::max(a.y1, b.y1);
  // Both signs are tested because rects apart on both axes would otherwise multiply two negatives
  // into a positive area.
  return w > 0 && h > 0 ? w * h : 0;
}

bool covers_share(IRect cover, IRect rect, double share) {
  const double area = double(rect.x2 - rect.x1) * (rect.y2 - rect.y1);
  const long long shared = intersection_area(rect, cover);
  // Without shared > 0, a share of 0 would accept rects that do not meet.
  return area > 0 && shared > 0 && static_cast<double>(shared) >= share * area;
}

bool lies_on_any(IRect rect, const std::vector<IRect>& covers, double share) {
  return std::any_of(covers.begin(), covers.end(), [&](const IRect& c) { return covers_share(c, rect, share); });
}

void sort_items_top_left(Items& items) {
  std::stable_sort(items.begin(), items.end(), [](const PseudoItem& a, const PseudoItem& b) {
    // The top decides alone unless equal: (y 10, x 300) sorts before (y 11, x 5).
    return a.rect.y1 != b.rect.y1 ? a.rect.y1 < b.rect.y1 : a.rect.x1 < b.rect.x1;
  });
}

}  // namespace kx::chatlens
