// Which messages of the chat view are new: a walk over the list items below
// the last own message, asking the host about each.
#pragma once

#include <cstddef>

#include "newmsgpatch/chat_host.hpp"
#include "newmsgpatch/constants.hpp"

namespace kx::newmsgpatch {

namespace detail {

// Is the list item at or above the last own message of the view?
inline bool above_last_own(long last_self, std::size_t idx) {
  return last_self >= 0 && static_cast<long>(idx) <= last_self;
}

// Does the host tell the item as an own message by its avatar colour? A
// failing test says no.
template <ChatHost H>
bool own_by_avatar(H& h, const typename H::Value& item) {
  bool own = false;
  run_guarded([&] { own = h.is_self_by_avatar(item); });
  return own;
}

// The item's message, or none when it cannot be parsed.
template <ChatHost H>
typename H::Value parse_or_none(H& h, const typename H::Value& item) {
  try {
    return h.parse_msg(item);
  } catch (const HostFailure&) {
    return h.none();
  }
}

// Was the message delivered already under its runtime id? A delivered id
// counts again only when the host calls it recycled; a failing test keeps it
// delivered.
template <ChatHost H>
bool delivered_by_runtime_id(H& h, const typename H::Value& msg, const typename H::Value& name) {
  auto rid = h.runtime_id(msg);
  auto delivered = h.delivered_rid_map(name);
  if (h.is_none(rid) || !h.contains(delivered, rid)) return false;
  bool recycled = false;
  run_guarded([&] { recycled = h.rid_recycled(msg, name); });
  return !recycled;
}

// The message of the item at `idx` when it is a new friend message, else none.
template <ChatHost H>
typename H::Value new_friend_msg_at(H& h, const typename H::Value& items, const typename H::Value& item,
                                    std::size_t idx, long last_self, const typename H::Value& name) {
  if (above_last_own(last_self, idx) || own_by_avatar(h, item)) return h.none();
  auto msg = parse_or_none(h, item);
  if (h.is_none(msg) || h.is_bot_echo(msg) || !h.is_countable(msg)) return h.none();
  auto ctx = h.context_key(item, items, static_cast<long>(idx), name);
  if (h.truthy(ctx)) {
    h.set_context_mark(msg, ctx);
    if (h.is_context_delivered(ctx, name)) return h.none();
  }
  if (delivered_by_runtime_id(h, msg, name) || h.rid_already_callback(msg, name)) return h.none();
  return msg;
}

}  // namespace detail

// The new friend messages of the view, top first, at most `max_pick` (the
// limit is tested after each append, so a limit of 0 still gives one). The
// avatar-probe skip flag is set for the walk and restored afterwards, also
// when the walk fails. Nothing is recorded: the collector only asks.
template <ChatHost H>
typename H::Value collect_new_friend_msgs(H& h, long max_pick = kDefaultPick) {
  auto result = h.new_list();
  if (!h.present() || !h.list_exists()) return result;
  const auto name = detail::chat_name_or_empty(h);
  auto items = h.list_items();
  if (!h.truthy(items)) return result;
  const long last_self = h.last_self_index(items);
  const bool skip_before = h.skip_flag();
  h.set_skip_flag(true);
  with_restore(
      [&] {
        const auto elements = h.elements(items);
        for (std::size_t idx = 0; idx < elements.size(); ++idx) {
          auto msg = detail::new_friend_msg_at(h, items, elements[idx], idx, last_self, name);
          if (h.is_none(msg)) continue;
          h.append(result, msg);
          if (h.length(result) >= max_pick) break;
        }
      },
      [&] { h.set_skip_flag(skip_before); });
  if (h.length(result) >= 2) run_guarded([&] { h.apply_ordinals(result); });
  return result;
}

}  // namespace kx::newmsgpatch
