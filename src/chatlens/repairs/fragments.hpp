// Pieces of one received message that OCR returned as items of their own
// rejoin the message above: continuation lines of one sender's bubble, and
// single wrapped ideographs.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

Items merge_message_continuation_fragments(const Items& items);
Items merge_orphan_single_char_messages(const Items& items);

}  // namespace kx::chatlens
