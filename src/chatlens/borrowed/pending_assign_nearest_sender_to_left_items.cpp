/*
 * Throws std::logic_error before reading its arguments, so even an empty item list yields no
 * result.
 */
#include "chatlens/borrowed/pending_assign_nearest_sender_to_left_items.hpp"

#include <stdexcept>

namespace kx::chatlens::pending {

Items assign_nearest_sender_to_left_items(const Items&, const Boxes&, FPoint, double) {
  throw std::logic_error("_assign_nearest_sender_to_left_items is not built yet");
}

}  // namespace kx::chatlens::pending
