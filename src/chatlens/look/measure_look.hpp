// The look of a chat screenshot (core/page_look.hpp), measured once when an
// analysis starts: its palette, the text sizes, inks and column edges from
// its OCR lines, then the avatar tiles, whose finder reads the palette.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/page_look.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// The whole look of `bgr` with its OCR lines `boxes` (local pixels; may be
// empty); the unmeasured look for an empty image.
PageLook measure_page_look(const cv::Mat& bgr, const Boxes& boxes);

// Within an analysis, in two steps around the pixel stage that works out
// the avatar tiles among its detections: the palette and the text noted in
// the analysis open on this thread, then the avatars added from the tiles
// the analysis finds (once, remembered), the palette and text measured
// again without the letters read on the tiles where there are any.  Every
// rule that asks `page_look()` reads them.
void note_page_look(const cv::Mat& bgr, const Boxes& boxes);
void complete_page_look(const cv::Mat& bgr, const Boxes& boxes);

}  // namespace kx::chatlens
