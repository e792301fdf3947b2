/*
 * Raises std::logic_error for whatever input, with neither the OCR boxes nor the image looked at
 * first.
 */
#include "chatlens/borrowed/pending_inject_sender_rows_from_ocr_boxes.hpp"

#include <stdexcept>

namespace kx::chatlens::pending {

Items inject_sender_rows_from_ocr_boxes(const Items&, const Boxes&, FPoint, double, const cv::Mat&) {
  throw std::logic_error("_inject_sender_rows_from_ocr_boxes is not built yet");
}

}  // namespace kx::chatlens::pending
