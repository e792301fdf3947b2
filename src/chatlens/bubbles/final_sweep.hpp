// The last chance for visible short bubbles that still have no item: the
// OCR text in a bubble's core makes the item where there is some; the rest
// are read by crop OCR within a budget, the bottom of the view first.
#pragma once

#include <optional>
#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// Appends the new items to `items` (not re-sorted) and returns it.
Items& ensure_short_bubble_items(Items& items, const cv::Mat& image_bgr, const Boxes& boxes, IPoint origin, int img_w,
                                 OcrEnginePtr ocr_engine = nullptr,
                                 const std::optional<std::vector<IRect>>& file_cards = std::nullopt);

}  // namespace kx::chatlens
