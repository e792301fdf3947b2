// Lines of one received bubble that came out as separate message items (a
// quote block and its reply, the wrapped lines of one text): the decision
// for two neighbours, and the pass that joins them down a whole list.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"
#include "chatlens/quotes/bar_detector.hpp"

namespace kx::chatlens {

// Whether `cur`, directly below `prev`, belongs to the same left bubble.
bool should_merge_bubble_message_lines(const PseudoItem& prev, const PseudoItem& cur, int img_w,
                                       QuoteBarScanner& scanner, FPoint origin);
bool should_merge_bubble_message_lines(const PseudoItem& prev, const PseudoItem& cur, int img_w,
                                       const cv::Mat& image_bgr = cv::Mat(), FPoint origin = {});

// Items sorted by (top, left), each merged into the item above it when the
// decision says so; fewer than two items come back as given.
Items merge_adjacent_bubble_message_items(const Items& items, int img_w, FPoint origin = {},
                                          const cv::Mat& image_bgr = cv::Mat());

}  // namespace kx::chatlens
