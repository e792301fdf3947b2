// Message names cleaned of what OCR glued onto them: quote tails with an
// invalid author, a lone "引用", fixed display names, the next message's
// nickname at the end; the pass also moves a nickname found in the text
// into the item's sender and drops items whose text reduces to noise.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

Text strip_spurious_quote_suffix(TextView name);
Text strip_trailing_embedded_sender_name(TextView name);
Items clean_message_item_names(const Items& items);
// The same, where the screenshot is at hand: an item whose rect lies on one
// bubble's fill, crossed by no band of the chat background, keeps its last
// word (its bubble's wrapped last line, "……改到 十点了"); a nickname
// glued to a message stands on the background below the bubble.  An item on
// one received or own bubble's fill keeps a leading bracket, time or name
// and is kept whatever its text reduces to ("K", "?", "(笑)"): the bubble
// says it is a message.
Items clean_message_item_names(const Items& items, const cv::Mat& image_bgr, FPoint origin);

}  // namespace kx::chatlens
