// Placeholder until the missing-message recovery lands (raises): picture items added for stacked picture blocks.
#pragma once

#include <opencv2/core.hpp>
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

Items recover_stacked_image_items_from_visual(const Items& items, const cv::Mat& image_bgr, const Boxes& boxes,
                                              IPoint origin, int img_w);

}  // namespace kx::chatlens
