// One position-keyed poll of a chat box.
#pragma once

#include "newmsgpatch/baseline.hpp"

namespace kx::newmsgpatch {

// The pick limit of one poll: the host's setting, or 30 when it cannot be read.
template <ChatHost H>
long max_deliver_per_round(H& h) {
  long limit = kDefaultMaxDeliver;
  run_guarded([&] { limit = h.max_deliver_setting(); });
  return limit;
}

// One poll of the chat box: a baseline on the chat's first poll, otherwise
// the new messages (at most the round's limit), recorded as delivered.
template <ChatHost H>
typename H::Value poll_new_msgs(H& h) {
  const long limit = max_deliver_per_round(h);
  if (try_cold_bootstrap(h, kColdStartPick)) return h.new_list();
  auto msgs = collect_new_friend_msgs(h, limit);
  if (h.length(msgs) > 0) mark_consumed(h, msgs, /*quiet=*/false);
  return msgs;
}

}  // namespace kx::newmsgpatch
