/*
 * Throws std::logic_error without touching the image, so an empty cv::Mat gives the same outcome.
 */
#include "chatlens/borrowed/pending_inject_missing_image_items.hpp"

#include <stdexcept>

namespace kx::chatlens::pending {

Items inject_missing_image_items(const Items&, const cv::Mat&, const Boxes&, FPoint, double) {
  throw std::logic_error("_inject_missing_image_items is not built yet");
}

}  // namespace kx::chatlens::pending
