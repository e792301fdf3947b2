// Placeholder until the missing-message recovery lands (raises): message blocks that look like pictures made picture items.
#pragma once

#include <opencv2/core.hpp>
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

Items promote_misclassified_image_messages(const Items& items, const cv::Mat& image_bgr, const Boxes& boxes,
                                           IPoint origin, int img_w);

}  // namespace kx::chatlens
