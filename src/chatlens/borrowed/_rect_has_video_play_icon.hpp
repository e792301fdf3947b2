// Placeholder until media classification lands (raises): a thumbnail with a
// centred play icon.
#pragma once

#include <opencv2/core.hpp>

#include "common/geom.hpp"

namespace kx::chatlens {

bool rect_has_video_play_icon(const cv::Mat& bgr, FRect rect);

}  // namespace kx::chatlens
