/*
 * Throws std::logic_error even with no file cards, where a merge would have nothing to do.
 */
#include "chatlens/borrowed/pending_merge_items_by_file_cards.hpp"

#include <stdexcept>

namespace kx::chatlens::pending {

Items merge_items_by_file_cards(const Items&, const Boxes&, FPoint, double, const std::vector<IRect>&) {
  throw std::logic_error("_merge_items_by_file_cards is not built yet");
}

}  // namespace kx::chatlens::pending
