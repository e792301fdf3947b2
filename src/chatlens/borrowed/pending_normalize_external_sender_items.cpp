/*
 * Raises std::logic_error on each call rather than passing the items through unchanged.
 */
#include "chatlens/borrowed/pending_normalize_external_sender_items.hpp"

#include <stdexcept>

namespace kx::chatlens::pending {

Items normalize_external_sender_items(const Items&) {
  throw std::logic_error("_normalize_external_sender_items is not built yet");
}

}  // namespace kx::chatlens::pending
