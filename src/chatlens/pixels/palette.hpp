// The colours of a chat screenshot: its background and noise, and the fills
// of received and own bubbles, each the most frequent flat colour of its
// kind where such bubbles stand.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/page_look.hpp"

namespace kx::chatlens {

// Fills `look`'s background, noise, received_fill and own_fill from the
// pixels of `bgr` (a colour stays unset when the screenshot shows too little
// of it).
void measure_palette(const cv::Mat& bgr, PageLook& look);

}  // namespace kx::chatlens
