// The text of a chat screenshot as its OCR lines and pixels show it: where
// each line stands (on a bubble's fill, on the background), the height of
// its glyphs, the inks of message text, nickname rows and centred rows, the
// message columns' edges.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/page_look.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// Fills `look`'s text sizes, inks and column edges from the OCR lines
// (local pixels) and the pixels, after its palette is measured.
void measure_text_look(const cv::Mat& bgr, const Boxes& boxes, PageLook& look);

}  // namespace kx::chatlens
