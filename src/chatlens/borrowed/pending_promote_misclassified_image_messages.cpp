/*
 * Throws std::logic_error with the image and boxes unread; the caller's items are const and stay
 * as they were.
 */
#include "chatlens/borrowed/pending_promote_misclassified_image_messages.hpp"

#include <stdexcept>

namespace kx::chatlens::pending {

Items promote_misclassified_image_messages(const Items&, const cv::Mat&, const Boxes&, FPoint, double) {
  throw std::logic_error("_promote_misclassified_image_messages is not built yet");
}

}  // namespace kx::chatlens::pending
