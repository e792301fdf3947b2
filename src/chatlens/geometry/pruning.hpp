// Items whose rect cannot belong to one chat message: no area, taller than
// a message or a picture can be, tall received text noise, and placeholder
// pictures and videos taller than the screen allows.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/items/item_slots.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// Left, centred or side-less text items over 180 px that are noise or
// plain text items ("Vodizu::ChatTextItemView") dropped.
// With the screenshot, a text item whose rows all sit on one bubble's fill
// is a genuine long message and stays: a column merged from nickname rows
// stands on the background, one merged over several bubbles crosses the gaps
// between them.
ItemSlots prune_oversized_text_items_slots(const Items& items, const cv::Mat& image = cv::Mat(),
                                           FPoint origin = {});
Items prune_oversized_text_items(const Items& items, const cv::Mat& image = cv::Mat(), FPoint origin = {});

// Items without area dropped, and items taller than their cap: the picture
// cap for media items and for text messages with a real name, the message
// cap for every other item (empty, placeholder or noise names, rows).
ItemSlots prune_absurd_item_rects_slots(const Items& items, int img_h);
Items prune_absurd_item_rects(const Items& items, int img_h);

// Pictures and videos taller than the picture cap whose name is only a
// placeholder (or, for a video, a bare duration) dropped.
ItemSlots prune_phantom_media_items_slots(const Items& items, int img_h);
Items prune_phantom_media_items(const Items& items, int img_h);

// "视频", white space and a duration, nothing else.
bool is_phantom_duration_video(TextView name);

}  // namespace kx::chatlens
