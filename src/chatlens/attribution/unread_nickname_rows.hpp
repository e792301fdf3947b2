// Received messages under a nickname row that no OCR line covers: the
// pixels show another member's row there, so the sender of the run above
// does not carry over; such a message's sender is unknown, not the one
// above.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// `items` (screen pixels, `origin` the screenshot's place) with the sender
// taken off every received item whose nearest nickname row above is one the
// pixels show and no line of `boxes` (local pixels of `bgr`) reads.  Without
// a measured look or an image, the items as given.
Items clear_senders_under_unread_nickname_rows(const Items& items, const Boxes& boxes, const cv::Mat& bgr,
                                               FPoint origin);

}  // namespace kx::chatlens
