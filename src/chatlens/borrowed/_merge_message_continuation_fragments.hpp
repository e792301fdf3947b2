// Placeholder until the message item repairs lands (raises): the pieces of one sender's text joined.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

Items merge_message_continuation_fragments(const Items& items);

}  // namespace kx::chatlens
