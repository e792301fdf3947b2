/*
 * Raises std::logic_error without measuring an item, so it sets no size limit.
 */
#include "chatlens/borrowed/pending_prune_oversized_text_items.hpp"

#include <stdexcept>

namespace kx::chatlens::pending {

Items prune_oversized_text_items(const Items&) {
  throw std::logic_error("_prune_oversized_text_items is not built yet");
}

}  // namespace kx::chatlens::pending
