// The chat interface's own text that OCR picks up: the new-messages scroll
// badge, file-icon letters and sizes, counters and durations over media,
// stray characters, nickname rows on the own side, resolution captions.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

bool is_chat_scroll_badge_text(TextView text);
bool is_chat_scroll_badge_box(const OcrBox& b, double img_h, double img_w);
Boxes filter_chat_ui_ocr_boxes(const Boxes& boxes, double img_h, double img_w);

int item_height(const PseudoItem& it);
bool is_noise_message_item(const PseudoItem& it, const std::vector<IRect>& media_rects);
Items prune_noise_message_items(const Items& items, double img_w);
// With the screenshot, a letter or two that lie on a message bubble stay:
// they are that bubble's reply.
Items prune_noise_message_items(const Items& items, const cv::Mat& image_bgr, FPoint origin);

}  // namespace kx::chatlens
