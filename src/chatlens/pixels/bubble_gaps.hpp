// Two text items one above the other that a band of the chat background
// parts: each lies in a bubble of its own, whatever their texts suggest.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// Between the bottom of `upper` and the top of `lower` (screen rects; the
// screenshot's top-left pixel at `origin`), do at least four rows of chat
// background run across the columns the two share?  False without an image;
// std::invalid_argument for an image that is not 8-bit three-channel.
bool background_band_between(const cv::Mat& bgr, const PseudoItem& upper, const PseudoItem& lower, FPoint origin);

}  // namespace kx::chatlens
