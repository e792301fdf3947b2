/*
 * Ends each call in std::logic_error; items, boxes, origin and width are left unread.
 */
#include "chatlens/borrowed/pending_backfill_sender_from_labels.hpp"

#include <stdexcept>

namespace kx::chatlens::pending {

Items backfill_sender_from_labels(const Items&, const Boxes&, FPoint, double) {
  throw std::logic_error("_backfill_sender_from_labels is not built yet");
}

}  // namespace kx::chatlens::pending
