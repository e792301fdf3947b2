// Recording delivered messages: context keys, runtime ids and the per-chat
// delivered-history ring, all kept by the host.
#pragma once

#include "newmsgpatch/chat_host.hpp"
#include "newmsgpatch/constants.hpp"

namespace kx::newmsgpatch {

namespace detail {

// Moves `hkey` to the newest end of the chat's history ring and trims the
// ring to its cap, oldest first. A false key leaves the ring alone.
template <ChatHost H>
void remember_in_history(H& h, const typename H::Value& msg, const typename H::Value& name) {
  auto hkey = h.history_key(msg, name);
  if (!h.truthy(hkey)) return;
  auto ring = h.history_ring(name);
  h.ring_remove(ring, hkey);
  h.ring_append(ring, hkey);
  const long cap = h.history_cap();
  while (h.length(ring) > cap) h.ring_pop_oldest(ring);
}

// Records one message as delivered: its context key, its runtime id and its
// history key.
template <ChatHost H>
void record_one(H& h, const typename H::Value& msg, const typename H::Value& name) {
  auto ctx = h.context_mark(msg);
  if (!h.truthy(ctx)) ctx = h.resolve_context_key(msg, name);
  if (h.truthy(ctx)) h.record_context_delivered(ctx, name);
  h.record_delivered_rid(msg, name);
  remember_in_history(h, msg, name);
}

}  // namespace detail

// Records `msgs` as delivered. Each message is one guarded unit: a failure
// leaves that message uncounted (and maybe partly recorded) and goes on.
// Logs the number recorded unless `quiet`.
template <ChatHost H>
void mark_consumed(H& h, const typename H::Value& msgs, bool quiet = false) {
  if (!h.present() || !h.truthy(msgs)) return;
  h.load_marking_services();
  const auto name = detail::chat_name_or_empty(h);
  long count = 0;
  for (const auto& msg : h.elements(msgs)) {
    if (run_guarded([&] { detail::record_one(h, msg, name); })) ++count;
  }
  run_guarded([&] { h.merge_trackable_rids(msgs, name); });
  if (count > 0 && !quiet) h.debug(log_text::kMarked, count, name);
}

// Should the sidebar's strict marking leave this message alone? Own, system,
// time and base messages and the bot's own echoes keep their fields.
template <ChatHost H>
bool keeps_own_fields(H& h, const typename H::Value& msg) {
  if (const auto attr = h.attr_text(msg)) {
    for (const char* kept : kUnmarkedAttrs) {
      if (*attr == kx::py::T(kept)) return true;
    }
  }
  return h.is_bot_echo(msg);
}

// In the host's strict sidebar mode, flags the picked messages as counted
// friend messages. Writes no delivery record.
template <ChatHost H>
void mark_sidebar_unread(H& h, const typename H::Value& msgs) {
  if (!h.truthy(msgs) || !h.sidebar_strict_mode()) return;
  for (const auto& msg : h.elements(msgs)) {
    if (!keeps_own_fields(h, msg)) h.flag_sidebar_pick(msg);
  }
}

}  // namespace kx::newmsgpatch
