// Short replies ("好", "也", "ok") that the sender-row rules took for
// nickname rows become received messages again, with the sender of the
// nickname row right above them.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

Items demote_short_reply_sender_rows(const Items& items);

}  // namespace kx::chatlens
