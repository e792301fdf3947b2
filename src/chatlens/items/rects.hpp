// Small geometry of OCR boxes and items: a cluster's bounding box, local
// boxes as screen rects, a rect's area and the items' top-left order.
#pragma once

#include <vector>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// (smallest x1, smallest y1, largest x2, largest y2); not for an empty cluster.
FRect cluster_bbox(const Boxes& cluster);

// A local box in screen pixels: coordinates rounded half to even, the
// origin truncated.
IRect to_abs_rect(double x1, double y1, double x2, double y2, FPoint origin);

// The pixels an OCR box covers: its left and top edges floored, its right
// and bottom edges ceiled.
IRect box_pixels(const OcrBox& box);

// Does the box's centre lie inside `rect`?
bool centre_inside(IRect rect, const OcrBox& box);
// The pixels of the OCR lines whose centre lies inside `rect` and that
// read some text.
std::vector<IRect> text_rows_inside(IRect rect, const Boxes& boxes);

// Does `outer`, grown by `slack` px on every side, hold `inner`?
bool rect_holds(IRect outer, IRect inner, int slack = 0);

// max(0, x2 - x1) * max(0, y2 - y1).
int bbox_area(IRect rect);

// The area the two rects share (0 when they do not meet).
long long intersection_area(IRect a, IRect b);

// Does `cover` take at least `share` of `rect`'s area?  Never for a rect
// without area.
bool covers_share(IRect cover, IRect rect, double share);
// ... does one of `covers`?
bool lies_on_any(IRect rect, const std::vector<IRect>& covers, double share);

// Stable sort by (rect top, rect left).
void sort_items_top_left(Items& items);

}  // namespace kx::chatlens
