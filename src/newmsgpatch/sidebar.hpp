// Delivery of the messages that the host picked for a session-list entry
// with unread messages: one by one, in on-screen order, through the callback.
#pragma once

#include "newmsgpatch/callbacks.hpp"
#include "newmsgpatch/mark.hpp"

namespace kx::newmsgpatch {

template <class Value>
struct SidebarPick {
  Value pick, n_unread, callback, fetch_sender, chat_name, expected_chat_type, use_profile_sender;
};

namespace detail {

// The picked messages that may be delivered, in on-screen order.
template <ChatHost H>
typename H::Value deliverable_picks(H& h, const SidebarPick<typename H::Value>& p, const typename H::Value& name) {
  auto ordered = h.chronological(h.list_of(p.pick));
  auto candidates = h.sidebar_strict_mode() ? h.list_of(ordered) : h.filter_by_history(ordered, name);
  return h.filter_deliverable(candidates, p.n_unread);
}

}  // namespace detail

// Hands each deliverable pick to the chat box's emitter and returns those it
// reports as handed over. Without picks, callback or unread count nothing is
// asked of the host. While the messages are handed over the avatar-probe
// flag is off and the view's tail index set is cached on the chat box; both
// are restored afterwards, also on failure.
template <ChatHost H>
typename H::Value deliver_sidebar_pick(H& h, SidebarPick<typename H::Value> p) {
  p.callback = resolve_user_callback(h, p.callback);
  if (!h.truthy(p.pick) || !h.truthy(p.callback) || !h.truthy(p.n_unread)) return h.new_list();
  const auto name = h.truthy(p.chat_name) ? p.chat_name : h.chat_name();
  auto msgs = detail::deliverable_picks(h, p, name);
  mark_sidebar_unread(h, msgs);
  const auto [chat_type, context_name] = h.callback_context(name, p.expected_chat_type);
  auto delivered = h.new_list();
  h.set_tail_cache(h.tail_index_set(p.n_unread, h.list_items()));
  h.begin_batch();
  const bool skip_before = h.skip_flag();
  h.set_skip_flag(false);
  with_restore(
      [&] {
        for (const auto& msg : h.elements(msgs)) {
          Emission<typename H::Value> e{msg, p.callback, p.fetch_sender, chat_type, context_name, p.use_profile_sender};
          if (h.truthy(h.emit(e))) h.append(delivered, msg);
        }
      },
      [&] {
        h.set_skip_flag(skip_before);
        h.set_tail_cache(h.none());
      });
  h.debug(log_text::kSidebarDelivered, h.length(delivered), p.n_unread, context_name);
  return delivered;
}

}  // namespace kx::newmsgpatch
