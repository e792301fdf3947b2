// Rect helpers of the quote and bubble rules: item rects taken into
// screenshot pixels, short author lines grown for bar probing, the union of
// several items, and whether a rect lies on a received bubble's body.
#pragma once

#include <optional>

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// The item's screen rect minus the capture origin (its values truncated).
IRect item_local_rect(const PseudoItem& it, FPoint origin);
// Any screen rect minus the capture origin, as above.
IRect screen_to_local_rect(IRect rect, FPoint origin);

// A rect under 40 px high grown downwards by max(72 - height, expand_down),
// never below `img_h` when that is given; a taller rect unchanged.
IRect quote_bar_probe_rect(IRect local, int expand_down = 100, std::optional<int> img_h = std::nullopt);

// Enough of the rect's ink is body-text grey: `min_gray` of it, or
// `min_gray` + 0.06 in the rect grown by a quarter of its shorter side.
bool rect_has_bubble_body_background(const cv::Mat& bgr, FRect rect, double min_gray = 0.2);

// (smallest left, smallest top, largest right, largest bottom) of the items'
// rects; std::invalid_argument for no items.
IRect union_item_rects(const Items& items);

// The rect with its values truncated toward zero.
IRect truncated_rect(FRect rect);

// The item's screen rect made local: int(ox), int(oy) subtracted.
IRect local_rect_of(const PseudoItem& it, IPoint origin);

}  // namespace kx::chatlens
