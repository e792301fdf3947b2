/*
 * Throws std::logic_error rather than returning an empty vector, which would read as no cards.
 */
#include "chatlens/borrowed/pending_detect_file_card_rects.hpp"

#include <stdexcept>

namespace kx::chatlens::pending {

std::vector<IRect> detect_file_card_rects(const cv::Mat&, double) {
  throw std::logic_error("_detect_file_card_rects is not built yet");
}

}  // namespace kx::chatlens::pending
