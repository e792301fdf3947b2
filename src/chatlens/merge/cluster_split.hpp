// One OCR line cluster cut into the clusters of separate messages: short
// replies, time stamps, nickname rows and file names stay apart, wrapped
// lines and quote blocks stay together.
#pragma once

#include <vector>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// Clusters top-down, each sorted by (top, left); a cluster of fewer than
// two lines comes back alone, unsorted.
std::vector<Boxes> split_cluster_for_messages(const Boxes& cluster);

}  // namespace kx::chatlens
