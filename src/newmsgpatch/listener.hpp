// Polling a chat sub-window: the same baseline and position-keyed delivery,
// with the caller's callback run on every new message before any is
// recorded.
#pragma once

#include "newmsgpatch/callbacks.hpp"
#include "newmsgpatch/poll.hpp"

namespace kx::newmsgpatch {

// The listener's answer: the chat as its `get_info` names it and the
// messages this poll delivered. `chat_type` is empty in the early answer
// (no chat, or no message list).
template <class Value>
struct ListenResult {
  Value chat_name, chat_type, msgs;
};

template <class Value>
struct ListenRequest {
  Value fetch_sender, callback, use_profile_sender;
};

namespace detail {

// Is the chat's message list there? Any failure says no.
template <ChatHost H>
bool message_list_shown(H& h) {
  bool shown = false;
  run_guarded([&] {
    auto msgbox = h.msgbox();
    shown = h.truthy(msgbox) && h.exists_now(msgbox);
  });
  return shown;
}

// The chat's name (stripped) and type from `get_info`; what could not be
// read keeps its default (the empty text, "friend").
template <ChatHost H>
void read_chat_info(H& h, ListenResult<typename H::Value>& out) {
  out.chat_name = h.empty_text();
  out.chat_type = h.text(U"friend");
  run_guarded([&] {
    auto info = h.info();
    if (!h.truthy(info)) return;
    auto name = h.info_value(info, U"chat_name");
    out.chat_name = h.stripped(h.truthy(name) ? name : h.empty_text());
    auto type = h.info_value(info, U"chat_type");
    out.chat_type = h.truthy(type) ? type : h.text(U"friend");
  });
}

// Every new message to the callback first; all of them recorded after, also
// those whose callback failed or declined.
template <ChatHost H>
typename H::Value deliver_through_callback(H& h, const ListenRequest<typename H::Value>& req,
                                           const ListenResult<typename H::Value>& chat) {
  if (try_cold_bootstrap(h, kColdStartPick)) return h.new_list();
  auto msgs = collect_new_friend_msgs(h, max_deliver_per_round(h));
  if (h.length(msgs) == 0) return h.new_list();
  auto delivered = h.new_list();
  for (const auto& msg : h.elements(msgs)) {
    Emission<typename H::Value> e{msg, req.callback, req.fetch_sender, chat.chat_type, chat.chat_name,
                                  req.use_profile_sender};
    run_guarded([&] {
      if (h.truthy(h.emit(e))) h.append(delivered, msg);
    });
  }
  mark_consumed(h, msgs, /*quiet=*/false);
  return delivered;
}

}  // namespace detail

// One poll of a chat sub-window's chat box. `patch` installs the patched
// operations on the chat box once it is known to show a message list.
template <ChatHost H, class Patch>
ListenResult<typename H::Value> listen_chat(H* h, const ListenRequest<typename H::Value>& req, Patch&& patch,
                                            ListenResult<typename H::Value> early) {
  if (h == nullptr || !detail::message_list_shown(*h)) return early;
  patch();
  ListenResult<typename H::Value> out;
  detail::read_chat_info(*h, out);
  if (h->truthy(req.callback)) {
    out.msgs = detail::deliver_through_callback(*h, req, out);
  } else {
    auto msgs = h->get_new_msgs();
    out.msgs = h->truthy(msgs) ? h->list_of(msgs) : h->new_list();
  }
  return out;
}

}  // namespace kx::newmsgpatch
