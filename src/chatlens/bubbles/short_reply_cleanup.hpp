// Tidying short replies ("好的", "收到", "对") once the message items stand:
// replies glued to a notice line are split off, replies in front of a quote
// lose the quote, and repeated recoveries of one reply collapse to one item.
#pragma once

#include "chatlens/items/item_slots.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// A message that starts with a short reply directly followed by "引用" is
// cut to the reply.  A long message holding a short reply (at character 8
// or later, standing on a word boundary) followed by a notice text (or an
// invitation) is split into the text before, the reply and a centred notice
// item; any other message stays whole, so no text is lost.  The result is
// sorted by position.
ItemSlots split_contaminated_short_reply_messages_slots(const Items& items);
Items split_contaminated_short_reply_messages(const Items& items);

// Of message items with the same common short reply whose centres lie
// within 40 px, the one with the smallest rect survives (the earliest on
// equal areas).  The result is sorted by position.
ItemSlots dedupe_nearby_short_reply_messages_slots(const Items& items);
Items dedupe_nearby_short_reply_messages(const Items& items);

}  // namespace kx::chatlens
