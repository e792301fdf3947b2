/*
 * Throws std::logic_error even for an empty list; nothing is compared or dropped.
 */
#include "chatlens/borrowed/pending_dedupe_message_items.hpp"

#include <stdexcept>

namespace kx::chatlens::pending {

Items dedupe_message_items(const Items&) {
  throw std::logic_error("_dedupe_message_items is not built yet");
}

}  // namespace kx::chatlens::pending
