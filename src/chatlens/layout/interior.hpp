// Text that OCR read inside a received picture floats in the middle of the
// view, touching neither message column.  Runs of such closely stacked
// lines become one picture item that also swallows the left-column message
// items across the same rows.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

bool is_interior_chat_ocr_item(const PseudoItem& it, FPoint origin, double img_w);
Items promote_interior_ocr_regions_to_images(const Items& items, FPoint origin, double img_w,
                                             const cv::Mat& image_bgr = cv::Mat());

}  // namespace kx::chatlens
