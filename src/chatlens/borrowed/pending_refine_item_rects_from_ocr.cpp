/*
 * Raises std::logic_error with the boxes and file cards unread, so no item rect is altered here.
 */
#include "chatlens/borrowed/pending_refine_item_rects_from_ocr.hpp"

#include <stdexcept>

namespace kx::chatlens::pending {

Items refine_item_rects_from_ocr(const Items&, const Boxes&, FPoint, double, const std::vector<IRect>&) {
  throw std::logic_error("_refine_item_rects_from_ocr is not built yet");
}

}  // namespace kx::chatlens::pending
