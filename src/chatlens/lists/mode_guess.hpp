// Session list or message list?  When the caller asks for mode "auto", the
// evidence of a conversation (green sent bubbles, picture blocks, text over
// both columns, centred time stamps) is weighed before the shape of the
// screenshot, which decides only when nothing else does.  Within an analysis
// the measured look adds its own evidence: lines on bubbles of any colour,
// and rows centred on the background.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// Pixel statistics of a screenshot that speak for a message list.
struct VisualCues {
  int green_bubbles = 0;   // 0, 1 or 2: level of the green pixel share
  int white_bubbles = 0;   // 0, 1 or 2: level of the near-white share
  int image_blobs = 0;     // picture-like blocks at least 70 px tall and 48 px wide
  bool lr_text_split = false;  // the right half is clearly greener than the left
  double green_ratio = 0.0;
  double white_ratio = 0.0;    // 0.0 when more than 35 % of the image is near-white
};

// `bgr` must be an H x W x 3 image of 8-bit values (std::invalid_argument
// otherwise).  The green mask compares in wide integers (no 8-bit wrap).
// Within an analysis whose look measured an own fill that is not green (a
// blue chat), the "green" counts are that fill's pixels.
VisualCues message_visual_cues(const cv::Mat& bgr);

// Do the OCR lines alone name a session list (a pinned chat, or two
// session-list hints)?  The guess then looks at no pixel.
bool lines_name_session_list(const Boxes& boxes);

// "session" or "message".  A failure while reading the pixels only drops
// the pixel evidence.
Text guess_mode(const Boxes& boxes, int image_w, int image_h, const cv::Mat& image_bgr = cv::Mat());

}  // namespace kx::chatlens
