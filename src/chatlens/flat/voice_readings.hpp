// A received voice bubble as the page OCR reads it when its icon or its
// seconds mark comes out wrong: the icon read as a bracket, a dot or a blot
// before the seconds with the mark lost or kept (") 35", ")53", "●9\""),
// the icon read as a bracket after them ("6 (", "=6 (o"), or the seconds
// alone, the icon unread ("59").
#pragma once

#include <optional>

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// The seconds of a line that reads as a voice bubble's seconds beside its
// icon, the mark lost or the icon read after them; nullopt otherwise.
std::optional<Text> flat_ocr_voice_seconds_beside_icon(TextView text);

// Does the bubble under a line of one or two digits run on to its right
// far beyond them?  A voice bubble is wide for its seconds; a reply "2" has
// a bubble no wider than its padding.  False when the bubble's fill is the
// chat background's or the image does not show it.
bool flat_ocr_digits_in_wide_bubble(const cv::Mat& bgr, const OcrBox& b);

}  // namespace kx::chatlens
