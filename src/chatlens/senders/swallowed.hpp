// Items that swallowed a sender: OCR read a message, the next sender's
// nickname row and that sender's message as one line.  These find the
// nickname inside a Name and split the item into one item per message, the
// sender moved into the "sender" extra of the message that follows it.
#pragma once

#include <utility>
#include <vector>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// (text, sender) pieces of a Name, in reading order.
using NameParts = std::vector<std::pair<Text, Text>>;

bool name_has_embedded_wechat_sender_middle(TextView name);
NameParts split_name_on_embedded_wechat_sender(TextView name);
// A phrase that OCR or merging doubled at the start of a Name, once; what
// follows a doubled phrase's "引用" (the quote's author and text) is kept.
Text dedupe_doubled_message_prefix(TextView name);
// (body, sender): a loose nickname token taken off the start or end of a Name.
std::pair<Text, Text> split_loose_wechat_sender_from_name(TextView name);
// The Name cut at its first loose nickname token.
NameParts split_name_on_loose_sender_token(TextView name);

Items split_items_with_embedded_wechat_sender(const Items& items);
Items split_items_with_loose_wechat_sender_tokens(const Items& items);

}  // namespace kx::chatlens
