// Placeholder until the recovery code lands (raises): the nickname row above a bubble, by crop OCR.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

Text ocr_wechat_sender_above_rect(const cv::Mat& image_bgr, IRect rect, OcrEnginePtr ocr_engine, int img_w);

}  // namespace kx::chatlens
