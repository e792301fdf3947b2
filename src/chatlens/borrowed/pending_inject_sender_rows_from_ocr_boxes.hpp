// Placeholder for _inject_sender_rows_from_ocr_boxes (sender attribution and file cards),
// which is not built yet: it throws, so a pass list that reaches it fails
// loudly.  Delete this pair when the real function lands, and call that
// instead of pending::inject_sender_rows_from_ocr_boxes.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens::pending {

Items inject_sender_rows_from_ocr_boxes(const Items& items, const Boxes& boxes, FPoint origin, double img_w, const cv::Mat& image_bgr);

}  // namespace kx::chatlens::pending
