// Light, flat file cards found in a chat screenshot from its pixels alone.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/filecards/card_signals.hpp"

namespace kx::chatlens {

// The cards, ordered by top then left, none inside another.  No cards for
// an empty image, one under 3 x 3 pixels or narrower than `img_w`, or an
// `img_w` under 40; a non-empty image must be 8-bit BGR.
Cards detect_file_card_rects(const cv::Mat& bgr, int img_w);

}  // namespace kx::chatlens
