// Text that OCR glued onto the front of a message: a clock time or a
// duration, a fixed contact display name, a stray bracket, or an external
// contact's Latin nickname run into the first line; and the pass that
// normalises item senders and takes stray short senders off media items.
#pragma once

#include <utility>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

Text strip_leading_message_ocr_garbage(TextView name);
// (body, sender); (stripped name, "") when no nickname prefix is found.
std::pair<Text, Text> split_merged_latin_wechat_sender_prefix(TextView name);
Items sanitize_media_item_senders(const Items& items);

}  // namespace kx::chatlens
