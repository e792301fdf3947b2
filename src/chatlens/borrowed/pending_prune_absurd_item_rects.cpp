/*
 * Raises std::logic_error for whatever height is passed, zero included; no item is dropped.
 */
#include "chatlens/borrowed/pending_prune_absurd_item_rects.hpp"

#include <stdexcept>

namespace kx::chatlens::pending {

Items prune_absurd_item_rects(const Items&, double) {
  throw std::logic_error("_prune_absurd_item_rects is not built yet");
}

}  // namespace kx::chatlens::pending
