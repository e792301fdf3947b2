// Placeholder for _split_stacked_media_items (item geometry clean-up),
// which is not built yet: it throws, so a pass list that reaches it fails
// loudly.  Delete this pair when the real function lands, and call that
// instead of pending::split_stacked_media_items.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens::pending {

Items split_stacked_media_items(const Items& items, const cv::Mat& image_bgr, const Boxes& boxes, FPoint origin, double img_w, const std::vector<IRect>& image_like);

}  // namespace kx::chatlens::pending
