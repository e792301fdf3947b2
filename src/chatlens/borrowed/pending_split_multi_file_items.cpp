/*
 * Throws std::logic_error even for a list without file items; the cards are not consulted.
 */
#include "chatlens/borrowed/pending_split_multi_file_items.hpp"

#include <stdexcept>

namespace kx::chatlens::pending {

Items split_multi_file_items(const Items&, const Boxes&, FPoint, double, const std::vector<IRect>&) {
  throw std::logic_error("_split_multi_file_items is not built yet");
}

}  // namespace kx::chatlens::pending
