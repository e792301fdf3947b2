/*
 * Throws std::logic_error even when the list holds no media; items are not inspected.
 */
#include "chatlens/borrowed/pending_remove_items_inside_media.hpp"

#include <stdexcept>

namespace kx::chatlens::pending {

Items remove_items_inside_media(const Items&) {
  throw std::logic_error("_remove_items_inside_media is not built yet");
}

}  // namespace kx::chatlens::pending
