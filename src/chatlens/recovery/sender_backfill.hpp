// Received short replies ("好", "收到", "ok", …) found late carry no sender:
// each gets one from the nickname line above it, a crop read of the strip
// above it, or an invitation notice below it, tried in that order.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/items/item_slots.hpp"
#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// One item per input item, in order: the item itself, or a copy with a new
// extras "sender".
ItemSlots backfill_short_reply_senders_slots(const Items& items, const cv::Mat& image_bgr, const Boxes& boxes,
                                            IPoint origin, int img_w, OcrEnginePtr ocr_engine);
Items backfill_short_reply_senders(const Items& items, const cv::Mat& image_bgr, const Boxes& boxes, IPoint origin,
                                   int img_w, OcrEnginePtr ocr_engine = nullptr);

}  // namespace kx::chatlens
