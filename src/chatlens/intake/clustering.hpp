// OCR lines grouped into vertical clusters, the raw blocks that become
// message items, and the cluster's text (its bounding box is in
// items/rects.hpp).  Nickname rows are kept in clusters of their own.
#pragma once

#include <vector>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

using Clusters = std::vector<Boxes>;

// Clusters top-down; each a consecutive run of the lines in (y1, x1) order.
Clusters cluster_by_y(const Boxes& boxes, double merge_gap);
// The stripped texts joined by one blank; file-card fragments rebuilt.
Text join_cluster_text(const Boxes& cluster);

}  // namespace kx::chatlens
