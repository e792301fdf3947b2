// What the short-bubble passes share: whether an item already stands for a
// bubble, and the text-message item made for a bubble that has none.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

inline constexpr double kShortBubbleCoverIou = 0.28;

// Intersection over union of two local rects, areas raised to at least 1.
double bubble_iou(IRect a, IRect b);

// The text as an item name: one blank appended unless it already ends in one.
Text message_name(Text text);

// "right" when the bubble's centre x is at least 0.52 of the width.
Text short_bubble_side(IRect rect, int img_w);

// A local rect as a screen rect.
IRect screen_rect_of(IRect local, IPoint origin);

// A readable item (not a time, notice, picture, video or sender row) covers
// the bubble: by overlap, or as a thin text line inside it.
bool bubble_has_message_item(const Items& items, IRect rect, IPoint origin, double min_iou = kShortBubbleCoverIou);

// Appends the text-message item for the bubble (classified from its pixels
// and OCR lines, side by the 0.52 rule, a left item's sender moved out of
// its name).
void append_short_bubble_item(Items& items, IRect rect, const Text& text, IPoint origin, int img_w,
                              const cv::Mat& image_bgr, const Boxes& boxes);

// Makes the bubble's item from the OCR text already in its core, when no
// item covers it and that text is no time and no nickname row.
bool materialize_short_bubble_from_core_ocr(Items& items, IRect rect, const Boxes& boxes, IPoint origin, int img_w,
                                            const cv::Mat& image_bgr);

}  // namespace kx::chatlens
