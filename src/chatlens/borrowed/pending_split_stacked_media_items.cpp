/*
 * Raises std::logic_error on each call, before the image, the boxes or the rect list is read.
 */
#include "chatlens/borrowed/pending_split_stacked_media_items.hpp"

#include <stdexcept>

namespace kx::chatlens::pending {

Items split_stacked_media_items(const Items&, const cv::Mat&, const Boxes&, FPoint, double, const std::vector<IRect>&) {
  throw std::logic_error("_split_stacked_media_items is not built yet");
}

}  // namespace kx::chatlens::pending
