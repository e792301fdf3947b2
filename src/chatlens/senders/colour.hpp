// Colour tests that tell an enterprise nickname row from message text: the
// company suffix of a nickname row is drawn orange-brown, message text in a
// received bubble is neutral dark grey.  Images are BGR, 8 bits a channel;
// an empty Mat stands for no image.  Rects are screenshot-local pixels.
#pragma once

#include <optional>

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"
#include "chatlens/pixels/bubble_rects.hpp"

namespace kx::chatlens {

bool is_nonwhite_text_pixel(double b, double g, double r);
bool is_enterprise_at_orange_pixel(double b, double g, double r);
bool is_bubble_body_gray_pixel(double b, double g, double r);

// Share of the rect's text pixels that are orange / body grey; 0.0 without
// an image, for a rect under 2 px after clamping, or without text pixels.
double enterprise_at_color_ratio(const cv::Mat& bgr, int x1, int y1, int x2, int y2);
double bubble_body_gray_ratio(const cv::Mat& bgr, int x1, int y1, int x2, int y2);

// Where the "@" suffix of an OCR line lies, estimated from the text; none
// when the text has no "@", an external-contact marker follows it, or the
// line is too narrow.  `line` must not be empty.
std::optional<IRect> at_suffix_local_rect(const Boxes& line, TextView joined);

bool line_has_enterprise_at_color(const cv::Mat& bgr, const Boxes& line, TextView joined);
bool line_looks_like_bubble_body_text(const cv::Mat& bgr, const Boxes& line, TextView joined);
bool item_has_enterprise_at_color(const cv::Mat& bgr, const PseudoItem& it, FPoint origin);

}  // namespace kx::chatlens
