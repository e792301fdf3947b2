/*
 * Throws std::logic_error instead of handing the cards back unfiltered, so no unchecked card
 * passes on from here.
 */
#include "chatlens/borrowed/pending_filter_valid_file_cards.hpp"

#include <stdexcept>

namespace kx::chatlens::pending {

std::vector<IRect> filter_valid_file_cards(const std::vector<IRect>&, const Boxes&, const cv::Mat&, double) {
  throw std::logic_error("_filter_valid_file_cards is not built yet");
}

}  // namespace kx::chatlens::pending
