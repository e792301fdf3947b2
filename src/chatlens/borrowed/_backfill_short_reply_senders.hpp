// Placeholder until the missing-message recovery lands (raises): short replies without a sender given one.
#pragma once

#include <opencv2/core.hpp>
#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

Items backfill_short_reply_senders(const Items& items, const cv::Mat& image_bgr, const Boxes& boxes, IPoint origin,
                                   int img_w, OcrEnginePtr ocr_engine = nullptr);

}  // namespace kx::chatlens
