// What the polling logic needs of the host's chat box.
//
// The logic is written once against a host type `H` that stands for one chat
// box of the host. Every value that belongs to the host (chat names, list
// items, messages, context keys, runtime ids, history keys, callbacks, lists)
// is an opaque `H::Value`; the logic only passes such values back to the host
// and asks the host for their truth. A host operation that fails in an
// ordinary way throws `HostFailure`.
//
// Operations of `H`, grouped as the logic uses them:
//   values      truthy(v), is_none(v), none(), false_value(), new_list(),
//               list_of(v) (a new list of v's elements), elements(v) (as a
//               vector), append(list, v), length(v), contains(v, x),
//               text_of(v) (a str's text; anything else fails), attr_text(msg)
//               (the message's `attr` when it is a str)
//   chat box    present(), msgbox(), exists_now(msgbox), list_exists(),
//               chat_name(), baseline_set(), set_has(set, key), set_add(set, key),
//               list_items(), last_self_index(items), skip_flag(),
//               set_skip_flag(b), root(), remembered_callback(root), info(),
//               info_value(info, key), stripped(v), get_new_msgs()
//   judgements  is_self_by_avatar(item), parse_msg(item), is_bot_echo(msg),
//               is_countable(msg), context_key(item, items, idx, name),
//               is_context_delivered(ctx, name), runtime_id(msg),
//               delivered_rid_map(name), rid_recycled(msg, name),
//               rid_already_callback(msg, name), history_key(msg, name),
//               history_ring(name), resolve_context_key(msg, name),
//               sidebar_strict_mode(), chronological(msgs),
//               filter_by_history(msgs, name), filter_deliverable(msgs, count),
//               callback_context(name, expected_type) (a pair),
//               tail_index_set(n, items)
//   records     set_context_mark(msg, ctx), context_mark(msg),
//               record_context_delivered(ctx, name), record_delivered_rid(msg, name),
//               ring_remove(ring, key), ring_append(ring, key), ring_pop_oldest(ring),
//               merge_trackable_rids(msgs, name), apply_ordinals(msgs),
//               flag_sidebar_pick(msg), flag_callback_done(msg), callback_done(msg),
//               set_tail_cache(v), begin_batch()
//   calls       emit(msg, cb, fetch_sender, chat_type, chat_name, use_profile_sender)
//               (through the chat box's current emitter), call_emitter(orig, ...,
//               dedupe), call_sync(orig, name, msgs)
//   services    load_marking_services(), max_deliver_setting(), history_cap(),
//               debug(format, args...)
#pragma once

#include <concepts>

#include "newmsgpatch/host_failure.hpp"

namespace kx::newmsgpatch {

template <class H>
concept ChatHost = requires(H& h, const typename H::Value& v) {
  { h.truthy(v) } -> std::same_as<bool>;
  { h.is_none(v) } -> std::same_as<bool>;
  { h.chat_name() } -> std::same_as<typename H::Value>;
  { h.list_items() } -> std::same_as<typename H::Value>;
};

namespace detail {

// The chat name for the host's record operations: the empty text when it
// cannot be read.
template <ChatHost H>
typename H::Value chat_name_or_empty(H& h) {
  try {
    return h.chat_name();
  } catch (const HostFailure&) {
    return h.empty_text();
  }
}

}  // namespace detail

}  // namespace kx::newmsgpatch
