// The list passes over quote replies.  Each takes the items top to bottom
// and returns a new list; items that need no change are passed on as they
// are, changed or merged items are new items whose extras hold the old ones.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// Message items that are the new-messages scroll badge are dropped, and a
// quote tail whose author is the badge is cut off.
Items prune_chat_scroll_badge_items(const Items& items);

// A left picture followed by a left text whose union shows a quote bar
// becomes one text message marked "quote_bar".
Items merge_quote_bar_image_text_pairs(const Items& items, const cv::Mat& image_bgr = cv::Mat(), FPoint origin = {});

// Up to four stacked left parts of one quote bubble become one message.
Items coalesce_quote_bar_bubble_items(const Items& items, const cv::Mat& image_bgr = cv::Mat(), FPoint origin = {});

// Message items that are quote replies get the quote-reply Name and the
// text class; voice bubbles taken for quotes become voice items; nickname
// tokens are removed from other messages.
Items normalize_quote_reply_items(const Items& items, const cv::Mat& image_bgr = cv::Mat(), FPoint origin = {},
                                  const Boxes& boxes = Boxes());

// A rebuilt item: `it` with a new Name and extras of its own.
PseudoItem renamed_item(const PseudoItem& it, py::Text name);

}  // namespace kx::chatlens
