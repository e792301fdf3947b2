/*
 * Throws std::logic_error before using origin or width, so no side is changed.
 */
#include "chatlens/borrowed/pending_normalize_layout_sides.hpp"

#include <stdexcept>

namespace kx::chatlens::pending {

Items normalize_layout_sides(const Items&, FPoint, double) {
  throw std::logic_error("_normalize_layout_sides is not built yet");
}

}  // namespace kx::chatlens::pending
