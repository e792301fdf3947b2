// Placeholder until the missing-message recovery lands (raises): the short messages at the bottom of the view added.
#pragma once

#include <opencv2/core.hpp>
#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

Items recover_bottom_tail_messages(const Items& items, const cv::Mat& image_bgr, const Boxes& boxes, IPoint origin,
                                   int img_w, OcrEnginePtr ocr_engine = nullptr);

}  // namespace kx::chatlens
