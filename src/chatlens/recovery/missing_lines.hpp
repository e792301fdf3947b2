// Received text lines that no item carries: the OCR lines of the left
// column, clustered and split into messages, come back as left text
// messages (with their senders) when they read as message content.
#pragma once

#include <optional>

#include <opencv2/core.hpp>

#include "chatlens/items/item_slots.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// A received text message item for a local box (name with one trailing blank).
PseudoItem received_text_item(const Text& text, FRect local, IPoint origin);

// The input items and the added ones, sorted by (top, left); nullopt (the
// input itself) when nothing was added.
std::optional<ItemSlots> recover_missing_message_items_from_ocr_slots(const Items& items, const Boxes& boxes,
                                                                      IPoint origin, int img_w,
                                                                      const cv::Mat& image_bgr);
Items recover_missing_message_items_from_ocr(const Items& items, const Boxes& boxes, IPoint origin, int img_w,
                                             const cv::Mat& image_bgr = cv::Mat());

}  // namespace kx::chatlens
