/*
 * Raises std::logic_error unconditionally; an empty list gets no early return.
 */
#include "chatlens/borrowed/pending_attach_sender_labels.hpp"

#include <stdexcept>

namespace kx::chatlens::pending {

Items attach_sender_labels(const Items&) {
  throw std::logic_error("_attach_sender_labels is not built yet");
}

}  // namespace kx::chatlens::pending
