// The colours of text pixels: the share of a rect's text pixels drawn in
// the orange-brown of an enterprise nickname suffix or in the neutral grey of
// message text on a received bubble.  Images are BGR, 8 bits a channel; an
// empty Mat stands for no image.  Rects are screenshot-local pixels.
#pragma once

#include <opencv2/core.hpp>

namespace kx::chatlens {

bool is_nonwhite_text_pixel(double b, double g, double r);
bool is_enterprise_at_orange_pixel(double b, double g, double r);
bool is_bubble_body_gray_pixel(double b, double g, double r);

// Share of the rect's text pixels that are orange / body grey; 0.0 without
// an image, for a rect under 2 px after clamping, or without text pixels.
double enterprise_at_color_ratio(const cv::Mat& bgr, int x1, int y1, int x2, int y2);
double bubble_body_gray_ratio(const cv::Mat& bgr, int x1, int y1, int x2, int y2);

}  // namespace kx::chatlens
