/*
 * Requires a vertical gap from -4 to max_gap and left edges at most 48 apart.
 */
#include "chatlens/borrowed/_flat_ocr_is_line_continuation.hpp"

#include <cmath>

namespace kx::chatlens {

bool flat_ocr_is_line_continuation(const OcrBox& prev, const OcrBox& cur, double max_gap) {
  const double gap = cur.y1 - prev.y2;
  if (gap < -4.0 || gap > max_gap) return false;
  return std::abs(cur.x1 - prev.x1) <= 48.0;
}

}  // namespace kx::chatlens
