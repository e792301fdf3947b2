/*
 * Throws std::logic_error even if both the items and the file cards are empty; there is no
 * shortcut.
 */
#include "chatlens/borrowed/pending_prune_file_icon_spurious_items.hpp"

#include <stdexcept>

namespace kx::chatlens::pending {

Items prune_file_icon_spurious_items(const Items&, const std::vector<IRect>&, FPoint, double) {
  throw std::logic_error("_prune_file_icon_spurious_items is not built yet");
}

}  // namespace kx::chatlens::pending
