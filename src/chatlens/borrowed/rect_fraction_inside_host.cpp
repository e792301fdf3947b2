/*
 * Divides the overlap of two rects by the inner one's area, so swapping the arguments changes the
 * answer.
 */
#include "chatlens/borrowed/rect_fraction_inside_host.hpp"

#include <algorithm>

namespace kx::chatlens {

double rect_fraction_inside_host(FRect inner, FRect host) {
  const double w = std::max(0.0, std::min(host.x2, inner.x2) - std::max(host.x1, inner.x1));
  const double h = std::max(0.0, std::min(host.y2, inner.y2) - std::max(host.y1, inner.y1));
  const double inter = w * h;
  if (inter <= 0.0) return 0.0;
  const double inner_area = (inner.x2 - inner.x1) * (inner.y2 - inner.y1);
  // The floor of 1 keeps areas below one pixel from inflating the share.
  return inter / std::max(1.0, inner_area);
}

}  // namespace kx::chatlens
