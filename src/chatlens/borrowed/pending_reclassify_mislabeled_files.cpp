/*
 * Raises std::logic_error before an item's kind is looked at, so callers get no list back.
 */
#include "chatlens/borrowed/pending_reclassify_mislabeled_files.hpp"

#include <stdexcept>

namespace kx::chatlens::pending {

Items reclassify_mislabeled_files(const Items&, const Boxes&, FPoint, double) {
  throw std::logic_error("_reclassify_mislabeled_files is not built yet");
}

}  // namespace kx::chatlens::pending
