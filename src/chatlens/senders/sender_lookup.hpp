// The sender of one received bubble: its nickname line among the OCR lines
// just above it, the same line read by crop OCR of the strip above it, or
// the name in an invitation notice just below it.  Each answers the
// nickname in its normal form, or "".
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// The lowest nickname line from 58 px above the bubble's top to 6 px below
// it, near its span and in the left 46 % of the width (`rect` local).
Text find_wechat_sender_above_rect(const Boxes& boxes, IRect rect, int img_w);

// The strip above the bubble (local) read by crop OCR; "" without an image
// or an engine.
Text ocr_wechat_sender_above_rect(const cv::Mat& image_bgr, IRect rect, OcrEnginePtr ocr_engine, int img_w);

// The name of the first system notice ("…微信的<name>邀请…") centred from
// 8 px above to 120 px below the bubble (`bubble_rect` in the items' pixels).
Text infer_wechat_sender_from_nearby_system(const Items& items, IRect bubble_rect);

}  // namespace kx::chatlens
