// Lists of local rects as the detectors hand them on: in position order,
// and without rects nested inside an earlier or later one.
#pragma once

#include <functional>
#include <vector>

#include "common/geom.hpp"

namespace kx::chatlens {

// Rects sorted by (y1, x1), equal keys in their given order.
void sort_rects_by_position(std::vector<IRect>& rects);

// Walks `rects` in order: a rect inside one already kept is dropped, and a
// new rect drops every kept rect inside it; the rest keep their order.
using RectInside = std::function<bool(const IRect& inner, const IRect& outer)>;
std::vector<IRect> outermost_rects(const std::vector<IRect>& rects, const RectInside& inside);

}  // namespace kx::chatlens
