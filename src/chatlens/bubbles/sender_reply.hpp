// Replies under external-contact nickname rows ("名字 @ 微信"): whole-image
// OCR often reads the row but drops the short reply in the grey bubble
// below it.  The bubble is found in the pixels under the row, read, and
// added as a left text message whose sender is that nickname.
#pragma once

#include <optional>

#include <opencv2/core.hpp>

#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// The largest grey received-bubble box in the band of at most 60 rows
// below a nickname row (local pixels), or nullopt.
std::optional<IRect> find_receive_bubble_below_sender(const cv::Mat& bgr, double sender_y2, double sender_x1,
                                                      double sender_x2, int img_w);

// An item already stands for the bubble: one overlapping it (IoU 0.12), or
// a left message that reaches it vertically within 6 px and is centred
// within max(48, 0.08 * img_w) of it.
bool wechat_sender_reply_already_covered(const Items& items, IRect bubble_rect, IPoint origin, int img_w);

// The pass without its final sort: appends the new items to `items` and
// answers how many it added.
std::size_t append_wechat_sender_reply_items(Items& items, const cv::Mat& image_bgr, const std::optional<Boxes>& boxes,
                                             IPoint origin, int img_w, OcrEnginePtr ocr_engine = nullptr);

// Appends the new items to `items` and, when it added any, sorts `items` by
// position in place; returns `items`.
Items& recover_wechat_sender_reply_bubbles(Items& items, const cv::Mat& image_bgr, const std::optional<Boxes>& boxes,
                                           IPoint origin, int img_w, OcrEnginePtr ocr_engine = nullptr);

}  // namespace kx::chatlens
