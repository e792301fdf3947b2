// The user callback: where it is found, how a message reaches it, and which
// messages count as handed over.
#pragma once

#include "newmsgpatch/chat_host.hpp"
#include "newmsgpatch/constants.hpp"

namespace kx::newmsgpatch {

// The callback to use: the given one unless it is None, else the one the
// client's poll remembered on the main-window object that the chat box
// reaches through its `root`; None when that cannot be read.
template <ChatHost H>
typename H::Value resolve_user_callback(H& h, const typename H::Value& callback) {
  if (!h.is_none(callback)) return callback;
  try {
    auto root = h.root();
    if (h.is_none(root)) return h.none();
    return h.remembered_callback(root);
  } catch (const HostFailure&) {
    return h.none();
  }
}

// The arguments with which a message is handed to the host's emitter.
template <class Value>
struct Emission {
  Value msg, callback, fetch_sender, chat_type, chat_name, use_profile_sender;
};

// Hands one message to the host's emitter `orig_emit` with the resolved
// callback; without a callback nothing is called and the result is False.
// A message the emitter reports as handed over is flagged as done. The
// emitter's result comes back unchanged.
template <ChatHost H>
typename H::Value emit_to_callback(H& h, const typename H::Value& orig_emit, Emission<typename H::Value> e,
                                   const typename H::Value& dedupe_by_content) {
  e.callback = resolve_user_callback(h, e.callback);
  if (!h.truthy(e.callback)) return h.false_value();
  auto result = h.call_emitter(orig_emit, e, dedupe_by_content);
  if (h.truthy(result)) run_guarded([&] { h.flag_callback_done(e.msg); });
  return result;
}

// What the host's viewport sync after a sidebar delivery is given: nothing
// delivered passes on as it came; otherwise only the messages whose callback
// ran, in order (an empty list, logged, when none did).
template <ChatHost H>
typename H::Value sync_after_sidebar(H& h, const typename H::Value& orig_sync, const typename H::Value& chat_name,
                                     const typename H::Value& delivered) {
  auto given = h.truthy(delivered) ? h.list_of(delivered) : h.new_list();
  if (h.length(given) == 0) return h.call_sync(orig_sync, chat_name, delivered);
  auto done = h.new_list();
  for (const auto& msg : h.elements(given)) {
    if (h.callback_done(msg)) h.append(done, msg);
  }
  if (h.length(done) == 0) h.debug(log_text::kSyncSkipped, h.length(given), chat_name);
  return h.call_sync(orig_sync, chat_name, done);
}

}  // namespace kx::newmsgpatch
