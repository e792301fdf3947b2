/*
 * Raises std::logic_error before origin or width is used, so no column position is worked out.
 */
#include "chatlens/borrowed/pending_snap_left_media_to_chat_column.hpp"

#include <stdexcept>

namespace kx::chatlens::pending {

Items snap_left_media_to_chat_column(const Items&, FPoint, double) {
  throw std::logic_error("_snap_left_media_to_chat_column is not built yet");
}

}  // namespace kx::chatlens::pending
