// Yes/no tests on message text that several passes share: a quote author
// that is no author, voice-bubble text, and a one-character "sender" that is
// really the wrapped last character of the message above.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

bool is_invalid_quote_author(TextView author);
bool looks_like_voice_bubble_text(TextView name);
// `sender` is the candidate sender of items[item_idx].
bool is_message_tail_char_as_sender(TextView sender, int item_idx, const Items& items);

}  // namespace kx::chatlens
