// Placeholder until the clean-up drivers lands (raises): the main clean-up pass list of the message list.
#pragma once

#include <opencv2/core.hpp>
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

Items postprocess_message_items(const Items& items, double img_w, const Boxes& boxes = {},
                                FPoint origin = {0.0, 0.0}, const cv::Mat& image_bgr = cv::Mat());

}  // namespace kx::chatlens
