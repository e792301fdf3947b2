// Quote bubbles scrolled partly out of the view.  A quote reply is read as
// one whole: its author, the quoted text and the reply.  When the view's
// top or bottom edge cuts its bubble, some of that is gone (the author and
// quoted lines above the edge, the reply below it), and what shows is no
// message a reader can name: neither the reply alone nor the quote alone.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// Message items (and notices read off a bubble) whose bubble runs into the
// view's top or bottom edge and holds a quote block (marked "quote_bar", or
// a quote panel in the part of the bubble beyond the item's lines) are
// dropped.  All stay without a screenshot.
Items prune_quote_bubbles_cut_by_view_edges(const Items& items, const cv::Mat& image, FPoint origin);

}  // namespace kx::chatlens
