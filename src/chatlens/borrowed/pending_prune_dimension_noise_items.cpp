/*
 * Throws std::logic_error instead of returning the list unpruned, which would look like success.
 */
#include "chatlens/borrowed/pending_prune_dimension_noise_items.hpp"

#include <stdexcept>

namespace kx::chatlens::pending {

Items prune_dimension_noise_items(const Items&) {
  throw std::logic_error("_prune_dimension_noise_items is not built yet");
}

}  // namespace kx::chatlens::pending
