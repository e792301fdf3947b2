// The play-mark question as the analysis asks it.  The circle search costs
// far more than linear in a region's edge pixels; a region edged all over
// (pixel noise, dense texture) is no thumbnail with a play mark, and is
// told at the cost of one edge map of its pixels before any search.
#pragma once

#include <opencv2/core.hpp>

#include "common/geom.hpp"

namespace kx::chatlens {

// Is a large share of the rect's pixels on edges (Canny of the blurred grey,
// as the circle search sees them)?  `rect` is local, x2 and y2 exclusive,
// clipped to the image.
bool looks_like_dense_texture(const cv::Mat& bgr, FRect rect);

// rect_has_video_play_icon, for regions that are not dense texture.
bool shows_video_play_icon(const cv::Mat& bgr, FRect rect);

}  // namespace kx::chatlens
