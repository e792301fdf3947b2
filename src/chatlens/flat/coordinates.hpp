// Shared by the flat tree and its passes: the strong sender-line test, the
// sender's display name, the centred-line test, screen lines brought into
// screenshot coordinates, and a line's height.
#pragma once

#include <optional>

#include "chatlens/core/records.hpp"
#include "chatlens/setup/tuning.hpp"

namespace kx::chatlens {

// A whole sender name: "... @ 微信" (at most 48 characters), or another
// external-contact or enterprise @-name (judged from the text alone).
bool flat_ocr_is_at_sender_text(TextView text);

// The line as read, stripped.
Text flat_ocr_normalize_sender(TextView text);

// The box is centred in the screenshot, within min(max(max_ratio x width,
// 8), max_px).  A box given in screen pixels is taken back by `x_origin`;
// one already local (its shifted centre left of -2) is read as it is.
// A width of 0 or less is never centred.
bool flat_ocr_is_absolute_center(const OcrBox& b, double img_w, double max_ratio = k::FLAT_OCR_CENTER_MAX_RATIO,
                                 double max_px = k::FLAT_OCR_CENTER_MAX_PX, double x_origin = 0.0);

// Screen lines made screenshot-local.  The lines are screen lines only when
// they fit the image's rectangle on the screen and do not fit the image
// itself (both axes, with the usual slack); lines that fit both stay local.
// The lines come back as given with no lines, no size, a width of 0 or less,
// origin (0, 0), or local lines.  A height of 0 or less leaves the bottom open.
Boxes flat_ocr_boxes_to_local(const Boxes& boxes, IPoint origin, std::optional<IPoint> image_size);

// y2 - y1, or 0.0 when not positive.
double flat_ocr_box_height(const OcrBox& b);

}  // namespace kx::chatlens
