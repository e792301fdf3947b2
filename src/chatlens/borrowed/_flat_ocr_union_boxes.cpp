#include "chatlens/borrowed/_flat_ocr_union_boxes.hpp"

#include <algorithm>
#include <stdexcept>

namespace kx::chatlens {

OcrBox flat_ocr_union_boxes(const Boxes& boxes, py::TextView text, double score) {
  if (boxes.empty()) throw std::invalid_argument("boxes must not be empty");
  OcrBox u{Text(text), score, boxes[0].x1, boxes[0].y1, boxes[0].x2, boxes[0].y2};
  for (const OcrBox& b : boxes) {
    u.x1 = std::min(u.x1, b.x1);
    u.y1 = std::min(u.y1, b.y1);
    u.x2 = std::max(u.x2, b.x2);
    u.y2 = std::max(u.y2, b.y2);
  }
  return u;
}

}  // namespace kx::chatlens
