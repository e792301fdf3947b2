// Filling in the short text messages that whole-image OCR missed: each short
// bubble found from pixels that nothing accounts for yet gets a message item,
// from the OCR text in its core or, within a budget, from crop OCR.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/intake/region_boxes.hpp"
#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/core/records.hpp"
#include "chatlens/setup/tuning.hpp"

namespace kx::chatlens {

// Told which boxes a bubble consumed, as indices into the `boxes` given.
using MarkUsed = std::function<void(const BoxIndices& box_indices)>;

// At most max(max_crop_ocr, image height // 80) crop OCR runs.  Appends new
// items to `items`, rewrites placeholder (and stray count-badge) items of it
// in place (name, kind, class_name, rect), appends the rect of every settled
// bubble to `covered_rects` and reports its boxes to `mark_used`.
// `used_box_ids` is accepted for the caller's bookkeeping and not read.
void fill_short_text_bubbles(Items& items, const cv::Mat& image_bgr, const Boxes& boxes, IPoint origin, int img_w,
                             std::vector<IRect>& covered_rects, const std::set<int>& used_box_ids,
                             const MarkUsed& mark_used, OcrEnginePtr ocr_engine = nullptr,
                             int max_crop_ocr = k::SHORT_BUBBLE_MAX_CROP_OCR,
                             const std::optional<std::vector<IRect>>& file_cards = std::nullopt);

// The crop OCR budget of one screenshot.
int short_bubble_crop_budget(const cv::Mat& image_bgr, int least);

// A short bubble's reply as its crop reads (local rect), read once more
// enlarged when the first reading finds nothing; "" when it reads nothing
// or reads as a time or a nickname of digits.
Text read_short_bubble_reply(const cv::Mat& image_bgr, IRect rect, const OcrEnginePtr& ocr_engine);

}  // namespace kx::chatlens
