// Texture valleys: short, flat horizontal bands inside a tall textured
// picture, where two stacked pictures (or a picture and the chat background
// below it) meet; and the cut of a rect at such heights.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "common/geom.hpp"

namespace kx::chatlens {

// Centres (local y, ascending) of the low-texture runs of 5 to 52 rows that
// start in the middle of the rect's row-texture profile; empty without an
// image or for a rect under 200 x 40 px once clamped to the image.
std::vector<int> find_texture_valley_ys_in_rect(const cv::Mat& bgr, IRect rect);

// The rect cut at the distinct heights that lie more than `min_seg_h` inside
// it; a 5 px band around each cut belongs to no piece and pieces under
// `min_seg_h` are left out.  Two pieces or more, else empty.
std::vector<IRect> split_local_rect_at_valleys(double lx1, double ly1, double lx2, double ly2,
                                               const std::vector<double>& valley_ys, double min_seg_h = 100);

}  // namespace kx::chatlens
