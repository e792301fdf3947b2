// External contacts' nickname rows ("nickname@微信") made left sender rows,
// and such a nickname glued in front of a message moved into its sender.
// Time rows, notices and media items are never rewritten.
#pragma once

#include "chatlens/items/pass_result.hpp"

namespace kx::chatlens {

PassResult normalize_external_sender_pass(const Items& items);
PassResult normalize_wechat_at_sender_rows_pass(const Items& items);

Items normalize_external_sender_items(const Items& items);
Items normalize_wechat_at_sender_rows(const Items& items);

}  // namespace kx::chatlens
