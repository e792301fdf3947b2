/*
 * Raises std::logic_error whatever it is given, so callers cannot count on items coming back.
 */
#include "chatlens/borrowed/pending_backfill_sender_from_ocr_boxes.hpp"

#include <stdexcept>

namespace kx::chatlens::pending {

Items backfill_sender_from_ocr_boxes(const Items&, const Boxes&, FPoint, double) {
  throw std::logic_error("_backfill_sender_from_ocr_boxes is not built yet");
}

}  // namespace kx::chatlens::pending
