// Placeholder for _recover_missing_message_items_from_ocr (missing-message recovery),
// which is not built yet: it throws, so a pass list that reaches it fails
// loudly.  Delete this pair when the real function lands, and call that
// instead of pending::recover_missing_message_items_from_ocr.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens::pending {

Items recover_missing_message_items_from_ocr(const Items& items, const Boxes& boxes, FPoint origin, double img_w, const cv::Mat& image_bgr);

}  // namespace kx::chatlens::pending
