// Repairs of one-character short replies that OCR misreads ("区" for "对").
#pragma once

#include "chatlens/core/records.hpp"
#include "chatlens/items/item_slots.hpp"

namespace kx::chatlens {

// One reading, trimmed; a single character whose fix is a valid short reply
// is replaced by that reply.
Text normalize_short_reply_ocr(TextView text);

// Message items named by a misread one-character reply, renamed to the
// reply plus one blank; every other item is handed through unchanged.
ItemSlots fix_short_reply_message_names_slots(const Items& items);
Items fix_short_reply_message_names(const Items& items);

}  // namespace kx::chatlens
