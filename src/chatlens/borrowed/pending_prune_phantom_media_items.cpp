/*
 * Throws std::logic_error whatever the items and the number passed; neither is read.
 */
#include "chatlens/borrowed/pending_prune_phantom_media_items.hpp"

#include <stdexcept>

namespace kx::chatlens::pending {

Items prune_phantom_media_items(const Items&, double) {
  throw std::logic_error("_prune_phantom_media_items is not built yet");
}

}  // namespace kx::chatlens::pending
