// Left items that hold nothing but a nickname become sender rows (kind
// "sender", extras role "sender_label" and the nickname), so the nickname
// is not listed as a message of its own.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

Items promote_pure_sender_rows(const Items& items, const cv::Mat& image_bgr = cv::Mat(),
                               FPoint origin = {0.0, 0.0});

}  // namespace kx::chatlens
