// A chat's key and its silent first poll.
#pragma once

#include <optional>

#include "newmsgpatch/chat_host.hpp"
#include "newmsgpatch/chat_key.hpp"
#include "newmsgpatch/collect.hpp"
#include "newmsgpatch/constants.hpp"
#include "newmsgpatch/mark.hpp"

namespace kx::newmsgpatch {

// The chat box's name as the key of its baseline; "__unknown__" when the
// name cannot be read.
template <ChatHost H>
kx::py::Text chat_key(H& h) {
  try {
    auto name = h.chat_name();
    if (!h.truthy(name)) return chat_key_of(std::nullopt);
    return chat_key_of(h.text_of(name));
  } catch (const HostFailure&) {
    return unknown_chat_key();
  }
}

// The chat's first poll: what would count as new is recorded as delivered,
// quietly, and nothing is delivered. True when this call set the baseline;
// false when the chat already had one, or when there is no chat (a false
// chat box) to set one for. A failure leaves the chat without a baseline,
// so the next poll tries again.
template <ChatHost H>
bool try_cold_bootstrap(H& h, long max_pick = kColdStartPick) {
  if (!h.present()) return false;
  const auto key = chat_key(h);
  auto baseline = h.baseline_set();
  if (h.set_has(baseline, key)) return false;
  auto msgs = collect_new_friend_msgs(h, max_pick);
  if (h.length(msgs) > 0) {
    mark_consumed(h, msgs, /*quiet=*/true);
    h.debug(log_text::kBaselineMarked, key, h.length(msgs));
  } else {
    h.debug(log_text::kBaselineEmpty, key);
  }
  h.set_add(baseline, key);
  return true;
}

}  // namespace kx::newmsgpatch
