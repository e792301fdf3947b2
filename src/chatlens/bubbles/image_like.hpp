// Picture and video thumbnails of a chat screenshot, found from texture
// alone: regions of high local grey-level variance that are large enough,
// not too wide, not a small near-square, and neither a green bubble nor a
// flat white area.
#pragma once

#include <optional>
#include <vector>

#include <opencv2/core.hpp>

#include "common/geom.hpp"

namespace kx::chatlens {

// Local rects (x2, y2 exclusive) in ascending order of their tops; empty
// without an image.  Repeated calls on the same pixels share one detection.
std::vector<IRect> detect_image_like_rects(const cv::Mat& bgr);

// One pass in (y1, x1) order joining each rect to the group opened last when
// they are close in y and overlap or line up in x; stacked tall blocks stay
// apart, and no group grows taller than `max_height`.
std::vector<IRect> merge_rects(const std::vector<IRect>& rects, int y_gap = 12, double x_overlap_ratio = 0.35,
                               std::optional<int> max_height = std::nullopt);

}  // namespace kx::chatlens
