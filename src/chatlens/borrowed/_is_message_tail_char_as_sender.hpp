// A one-character "sender" that is really the last character of the text
// message above.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

bool is_message_tail_char_as_sender(TextView sender, int item_idx, const Items& items);

}  // namespace kx::chatlens
