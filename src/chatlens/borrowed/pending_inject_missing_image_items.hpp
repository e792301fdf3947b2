// Placeholder for _inject_missing_image_items (missing-message recovery),
// which is not built yet: it throws, so a pass list that reaches it fails
// loudly.  Delete this pair when the real function lands, and call that
// instead of pending::inject_missing_image_items.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens::pending {

Items inject_missing_image_items(const Items& items, const cv::Mat& image_bgr, const Boxes& boxes, FPoint origin, double img_w);

}  // namespace kx::chatlens::pending
