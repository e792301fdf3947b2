// Ink darker than the client's light inks.  The client draws the lines that
// stand straight on the chat background (a nickname row, a time row, a
// notice) in light inks; the only darker ink on the background is a
// picture's own (a page's text, an app screen's title lines).
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/page_look.hpp"

namespace kx::chatlens {

// Does the strip `band` (local pixels of `bgr`) show ink darker than the
// look's light inks on a share of its pixels off the background?  The light
// inks are the nickname ink and the centred rows' ink; where the look
// measured neither, ink nearer the message text's shade than a light ink
// stands counts.  False with a
// look that knows no ink at all.
bool shows_ink_darker_than_light_inks(const cv::Mat& bgr, const PageLook& look, cv::Rect band);

}  // namespace kx::chatlens
