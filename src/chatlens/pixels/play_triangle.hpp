// The triangle of a video's play mark, told from the pixels alone: a solid
// triangle pointing right near the thumbnail's middle, standing out from
// what lies round it, white on a dark disk or a dark frame, or dark on a
// white disk.  It is found without the circle, whose rim a light frame or a
// disk near the frame's own tone leaves faint.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "common/geom.hpp"

namespace kx::chatlens {

// A play triangle: the middle of its box in the screenshot's pixels, its
// height, whether it stands alone (nothing of its tone close round it, as
// on its disk) and whether it is faint (lighter than what lies round it,
// but by less than a mark shows on its own).
struct PlayTriangle {
  FPoint middle;
  double height = 0;
  bool alone = false;
  bool faint = false;
};

// The triangles shaped and standing out as a play triangle in `rect`
// (local, x2 and y2 exclusive, clipped to the image), white ones first;
// empty when none shows.  Where the view's edge cuts the rect, the
// thumbnail's middle lies towards that edge, and so is looked for.
std::vector<PlayTriangle> find_play_triangles(const cv::Mat& bgr, FRect rect);

}  // namespace kx::chatlens
