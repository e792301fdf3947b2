// The colours of a chat screenshot: its background and noise, and the fills
// of received and own bubbles, each the most frequent flat colour of its
// kind where such bubbles stand.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/core/page_look.hpp"

namespace kx::chatlens {

// Fills `look`'s background, noise, received_fill and own_fill from the
// pixels of `bgr` (a colour stays unset when the screenshot shows too little
// of it).
void measure_palette(const cv::Mat& bgr, PageLook& look);

// The runners-up to the fill `look` holds, most frequent first: the flat
// colours that could show such a fill, apart from the one held (a large
// picture's flat white can outnumber the received bubbles' fill, and then
// carries no text).  Empty where none is shown widely enough.
std::vector<BgrF> received_fill_runners_up(const cv::Mat& bgr, const PageLook& look);
std::vector<BgrF> own_fill_runners_up(const cv::Mat& bgr, const PageLook& look);

}  // namespace kx::chatlens
