/*
 * Compares the box centre with the middle of the view; the tolerance scales with the width, is
 * raised to 8 pixels and is finally capped by max_px.
 */
#include "chatlens/borrowed/_flat_ocr_is_absolute_center.hpp"

#include <algorithm>
#include <cmath>

namespace kx::chatlens {

bool flat_ocr_is_absolute_center(const OcrBox& b, double img_w, double max_ratio, double max_px, double x_origin) {
  if (img_w <= 0) return false;
  double centre = (b.x1 + b.x2) * 0.5 - x_origin;
  if (centre < -2) centre = (b.x1 + b.x2) * 0.5;  // the box was already local
  const double tol = std::min(std::max(max_ratio * img_w, 8.0), max_px);
  return std::abs(centre - img_w * 0.5) <= tol;
}

}  // namespace kx::chatlens
