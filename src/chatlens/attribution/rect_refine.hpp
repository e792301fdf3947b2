// Message rects tightened to the OCR lines that carry their own text, or to
// their file card, unless the new rect is implausible.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/items/pass_result.hpp"
#include "chatlens/filecards/card_signals.hpp"

namespace kx::chatlens {

PassResult refine_item_rects_pass(const Items& items, const Boxes& boxes, FPoint origin, int img_w,
                                  const Cards& file_cards);
Items refine_item_rects_from_ocr(const Items& items, const Boxes& boxes, FPoint origin, int img_w,
                                 const Cards& file_cards = {});
// The same on the screenshot: a line that reads like one of the item's but
// lies past a band of chat background from it is another bubble's, and
// leaves the rect as it is.
Items refine_item_rects_on_screenshot(const Items& items, const Boxes& boxes, FPoint origin, int img_w,
                                      const Cards& file_cards, const cv::Mat& image_bgr);

}  // namespace kx::chatlens
