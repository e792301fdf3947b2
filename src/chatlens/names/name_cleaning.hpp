// Message names cleaned of what OCR glued onto them: quote tails with an
// invalid author, a lone "引用", fixed display names, the next message's
// nickname at the end; the pass also moves a nickname found in the text
// into the item's sender and drops items whose text reduces to noise.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

Text strip_spurious_quote_suffix(TextView name);
Text strip_trailing_embedded_sender_name(TextView name);
Items clean_message_item_names(const Items& items);

}  // namespace kx::chatlens
