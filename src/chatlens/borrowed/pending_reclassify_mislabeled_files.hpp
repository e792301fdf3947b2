// Placeholder for _reclassify_mislabeled_files (item geometry clean-up),
// which is not built yet: it throws, so a pass list that reaches it fails
// loudly.  Delete this pair when the real function lands, and call that
// instead of pending::reclassify_mislabeled_files.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens::pending {

Items reclassify_mislabeled_files(const Items& items, const Boxes& boxes, FPoint origin, double img_w);

}  // namespace kx::chatlens::pending
