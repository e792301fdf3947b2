// Pixel statistics the visual detectors share: the chat background colour
// of a screenshot and the colour and texture of one rectangle.
#pragma once

#include <map>
#include <string>
#include <tuple>

#include <opencv2/core.hpp>

#include "chatlens/core/image_checks.hpp"
#include "chatlens/core/page_look.hpp"
#include "chatlens/pixels/colour_masks.hpp"

namespace kx::chatlens {

// Blue, green, red: per channel the median of eleven samples (nine points
// two pixels in from the corners, edge midpoints and centre, and the means
// of a left and a right strip of the full height).
std::tuple<double, double, double> estimate_chat_bg_bgr(const cv::Mat& bgr);

// The same colour in 32-bit floats, as the colour tests take it.
BgrF chat_background(const cv::Mat& bgr);

// {"std", "mean_b", "mean_g", "mean_r", "area"} of the rect clipped to the
// image ("std" pools all channel values of the patch); all 0.0 for a patch
// under 2 x 2 pixels.  Keys as named; the binding keeps that order.
std::map<std::string, double> patch_stats(const cv::Mat& bgr, int x1, int y1, int x2, int y2);

// The mean colour of the pixels in `r`, a non-empty rect inside the image.
BgrF mean_colour(const cv::Mat& bgr, cv::Rect r);

// Does the mean of the pixels in `r` show the background?  A mean, not each
// pixel: a JPEG's ringing moves single pixels of a near-white fill into the
// background's tolerance (or off it), never a run of them.
bool mean_shows_background(const cv::Mat& bgr, cv::Rect r, const PageLook& look);


}  // namespace kx::chatlens
