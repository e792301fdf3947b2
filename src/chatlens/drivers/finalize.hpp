// The last clean-up order of the message-list analysis: 40 passes that
// settle videos, voice messages and quote misreadings, re-read truncated
// bubbles by crop OCR, correct senders and end with a name clean-up.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

class AnalysisContext;

Items finalize_message_list_items(const Items& items, const Boxes& boxes, FPoint origin, double img_w,
                                  const cv::Mat& image_bgr = cv::Mat(), const OcrEnginePtr& ocr_engine = nullptr);
// The same within one analysis: the image is the context's.
Items finalize_message_list_items(const Items& items, AnalysisContext& ctx, const Boxes& boxes, FPoint origin,
                                  double img_w, const OcrEnginePtr& ocr_engine);

}  // namespace kx::chatlens
