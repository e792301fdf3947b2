// Placeholder until the missing-message recovery lands (raises): left text messages OCR read and the list lacks added.
#pragma once

#include <opencv2/core.hpp>
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

Items recover_missing_message_items_from_ocr(const Items& items, const Boxes& boxes, IPoint origin, int img_w,
                                             const cv::Mat& image_bgr = cv::Mat());

}  // namespace kx::chatlens
