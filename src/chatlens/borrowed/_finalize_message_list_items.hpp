// Placeholder until the clean-up drivers lands (raises): the late pass list (video, voice, quote and sender corrections).
#pragma once

#include <opencv2/core.hpp>
#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

Items finalize_message_list_items(const Items& items, const Boxes& boxes, FPoint origin, double img_w,
                                  const cv::Mat& image_bgr = cv::Mat(), const OcrEnginePtr& ocr_engine = nullptr);

}  // namespace kx::chatlens
