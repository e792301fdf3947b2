// Placeholder until the missing-message recovery lands (raises): left pictures the pixels show and the list lacks added.
#pragma once

#include <opencv2/core.hpp>
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

Items inject_missing_image_items(const Items& items, const cv::Mat& image_bgr, const Boxes& boxes, IPoint origin,
                                 int img_w);

}  // namespace kx::chatlens
