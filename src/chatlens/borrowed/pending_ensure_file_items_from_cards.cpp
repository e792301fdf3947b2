/*
 * Throws std::logic_error even when the card list is empty, so a caller cannot skip it that way.
 */
#include "chatlens/borrowed/pending_ensure_file_items_from_cards.hpp"

#include <stdexcept>

namespace kx::chatlens::pending {

Items ensure_file_items_from_cards(const Items&, const Boxes&, FPoint, double, const std::vector<IRect>&) {
  throw std::logic_error("_ensure_file_items_from_cards is not built yet");
}

}  // namespace kx::chatlens::pending
