/*
 * Throws std::logic_error rather than an empty or unchanged list, which would read as nothing to
 * recover.
 */
#include "chatlens/borrowed/pending_recover_missing_message_items_from_ocr.hpp"

#include <stdexcept>

namespace kx::chatlens::pending {

Items recover_missing_message_items_from_ocr(const Items&, const Boxes&, FPoint, double, const cv::Mat&) {
  throw std::logic_error("_recover_missing_message_items_from_ocr is not built yet");
}

}  // namespace kx::chatlens::pending
