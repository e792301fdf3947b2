/*
 * Moves screen-absolute OCR boxes into image pixels by subtracting the origin, but only when their
 * horizontal extent suggests they are not local yet.
 */
#include "chatlens/borrowed/_flat_ocr_boxes_to_local.hpp"

#include <algorithm>

namespace kx::chatlens {

Boxes flat_ocr_boxes_to_local(const Boxes& boxes, IPoint origin, std::optional<IPoint> image_size) {
  if (boxes.empty() || !image_size || image_size->x <= 0) return boxes;
  const int width = image_size->x, ox = origin.x, oy = origin.y;
  if (ox == 0 && oy == 0) return boxes;
  double left = boxes[0].x1, right = boxes[0].x2;
  for (const OcrBox& b : boxes) {
    left = std::min(left, b.x1);
    right = std::max(right, b.x2);
  }
  // With origin x 500 and width 800, boxes spanning 520 to 1200 become 20 to 700.
  if (!(left >= ox - 8 || right > width + 24)) return boxes;
  if (left < 12.0 && right <= width + 24) return boxes;
  Boxes out;
  for (const OcrBox& b : boxes) out.push_back(OcrBox{b.text, b.score, b.x1 - ox, b.y1 - oy, b.x2 - ox, b.y2 - oy});
  return out;
}

}  // namespace kx::chatlens
