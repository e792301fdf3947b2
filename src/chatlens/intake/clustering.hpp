// OCR lines grouped into vertical clusters, the raw blocks that become
// message items; with the cluster's text and bounding box, and local boxes
// turned into screen rects.  Nickname rows are kept in clusters of their own.
#pragma once

#include <vector>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

using Clusters = std::vector<Boxes>;

// Clusters top-down; each a consecutive run of the lines in (y1, x1) order.
Clusters cluster_by_y(const Boxes& boxes, double merge_gap);
// The stripped texts joined by one blank; file-card fragments rebuilt.
Text join_cluster_text(const Boxes& cluster);
// (smallest x1, smallest y1, largest x2, largest y2); not for an empty cluster.
FRect cluster_bbox(const Boxes& cluster);
// A local box in screen pixels: coordinates rounded half to even, the
// origin truncated.
IRect to_abs_rect(double x1, double y1, double x2, double y2, FPoint origin);

}  // namespace kx::chatlens
