// Colour tests that tell an enterprise nickname row from message text: the
// company suffix of a nickname row is drawn orange-brown, message text in a
// received bubble is neutral dark grey.  Images are BGR, 8 bits a channel;
// an empty Mat stands for no image.  Rects are screenshot-local pixels.
#pragma once

#include <optional>

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"
#include "chatlens/pixels/text_colour.hpp"

namespace kx::chatlens {

// Where the "@" suffix of an OCR line lies, estimated from the text; none
// when the text has no "@", an external-contact marker follows it, or the
// line is too narrow.  `line` must not be empty.
std::optional<IRect> at_suffix_local_rect(const Boxes& line, TextView joined);

bool line_has_enterprise_at_color(const cv::Mat& bgr, const Boxes& line, TextView joined);
bool line_looks_like_bubble_body_text(const cv::Mat& bgr, const Boxes& line, TextView joined);
bool item_has_enterprise_at_color(const cv::Mat& bgr, const PseudoItem& it, FPoint origin);

}  // namespace kx::chatlens
