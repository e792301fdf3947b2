"""A scripted stand-in for the host's chat objects: a client, its
main-window API object and chat boxes whose message list is a `kestrix.uia`
list on the simulated main window.

Each chat box keeps the host's records per chat name (delivered context
keys, delivered runtime ids, runtime ids whose callback ran, the delivered
history ring), answers the host's judgements from the scripted list items,
and records every call in `calls` as (name, args, kwargs). Tests script:
`say(text, own=False)` adds a list item; `emit_results[text]` is what the
emitter returns for a message of that text (true by default); `strict`,
`recycled_rids`, `bot_echoes`, `fail` (operation name -> exception) steer
the judgements.
"""

from __future__ import annotations

from collections import defaultdict

from kestrix import sim, uia

ITEM_HEIGHT = 40


class Msg:
    """A message object as the host's parser makes it."""

    def __init__(self, text: str, attr: str, runtime_id, top: int):
        self.text = text
        self.attr = attr
        self.runtime_id = runtime_id
        self.top = top

    def __repr__(self):
        return f"<Msg {self.attr} {self.text!r} @{self.top}>"


class ChatBox:
    def __init__(self, window, name: str, *, root=None, list_rect=(300, 100, 1000, 700)):
        if root is not None:
            self.root = root
        self.name = name
        self.calls: list[tuple] = []
        self.emit_results: dict = {}
        self.emitted: list = []          # (msg, callback) the emitter handed over
        self.strict = False
        self.recycled_rids: set = set()
        self.bot_echoes: set = set()
        self.fail: dict = {}
        self.info = {"chat_name": name, "chat_type": "friend"}
        self.delivered_keys = defaultdict(set)
        self.rid_map = defaultdict(dict)
        self.callback_rids = defaultdict(set)
        self.rings = defaultdict(list)
        self.list_element = sim.Element("ListControl", f"消息-{name}", rect=list_rect)
        window.add(self.list_element)
        self.msgbox = uia.ControlFromHandle(window.hwnd).ListControl(Name=f"消息-{name}")

    # -- scripting -------------------------------------------------------------
    def say(self, *texts: str, own: bool = False) -> None:
        for text in texts:
            left, top, right, _ = self.list_element.rect
            y = top + ITEM_HEIGHT * len(self.list_element.children)
            item = sim.Element("ListItemControl", text, rect=(left, y, right, y + ITEM_HEIGHT))
            item.data["own"] = own
            self.list_element.add(item)

    def _log(self, name: str, *args, **kwargs):
        self.calls.append((name, args, kwargs))
        if name in self.fail:
            raise self.fail[name]

    def called(self, name: str) -> list:
        return [(args, kwargs) for n, args, kwargs in self.calls if n == name]

    # -- queries -----------------------------------------------------------------
    def _resolve_chat_name_for_cache(self):
        self._log("_resolve_chat_name_for_cache")
        return self.name

    def _list_msgbox_list_items(self):
        self._log("_list_msgbox_list_items")
        return self.msgbox.GetChildren()

    def _get_viewport_last_self_index(self, items):
        self._log("_get_viewport_last_self_index", items)
        own = [i for i, item in enumerate(items) if item.Element.data["own"]]
        return own[-1] if own else -1

    def _listitem_is_self_by_avatar_color(self, item, force_color=True):
        self._log("_listitem_is_self_by_avatar_color", item, force_color=force_color)
        return item.Element.data["own"]

    def _parse_msg_safe(self, item):
        self._log("_parse_msg_safe", item)
        return Msg(item.Name, "self" if item.Element.data["own"] else "friend", tuple(item.GetRuntimeId()),
                   item.BoundingRectangle.top)

    def _is_bot_outbound_echo_msg(self, msg):
        self._log("_is_bot_outbound_echo_msg", msg)
        return msg.text in self.bot_echoes

    def _is_countable_new_msg(self, msg, skip_avatar_probe=True):
        self._log("_is_countable_new_msg", msg, skip_avatar_probe=skip_avatar_probe,
                  skip_flag=getattr(self, "_get_next_skip_avatar_probe", None))
        return msg.attr == "friend"

    def _make_context_delivery_key(self, item, items, idx, chat_name):
        self._log("_make_context_delivery_key", item, items, idx, chat_name)
        before = tuple(i.Name for i in items[max(0, idx - 2):idx])
        return (chat_name, before, item.Name)

    def _is_context_delivered(self, key, chat_name):
        self._log("_is_context_delivered", key, chat_name)
        return key in self.delivered_keys[chat_name]

    def _resolve_context_key_for_msg(self, msg, chat_name):
        self._log("_resolve_context_key_for_msg", msg, chat_name)
        return None

    def _msg_runtime_id(self, msg):
        self._log("_msg_runtime_id", msg)
        return msg.runtime_id

    def _get_next_delivered_rid_map(self, chat_name):
        self._log("_get_next_delivered_rid_map", chat_name)
        return self.rid_map[chat_name]

    def _is_rid_recycled_new_msg(self, msg, chat_name):
        self._log("_is_rid_recycled_new_msg", msg, chat_name)
        return msg.runtime_id in self.recycled_rids

    def _is_rid_already_callback(self, msg, chat_name):
        self._log("_is_rid_already_callback", msg, chat_name)
        return msg.runtime_id in self.callback_rids[chat_name]

    def _get_next_delivered_history_key(self, msg, chat_name):
        self._log("_get_next_delivered_history_key", msg, chat_name)
        return ("h", msg.runtime_id)

    def _get_next_delivered_history_ring(self, chat_name):
        self._log("_get_next_delivered_history_ring", chat_name)
        return self.rings[chat_name]

    def _is_sidebar_unread_strict_mode(self):
        self._log("_is_sidebar_unread_strict_mode")
        return self.strict

    def _get_next_msgs_chronological_by_rect(self, msgs):
        self._log("_get_next_msgs_chronological_by_rect", msgs)
        return sorted(msgs, key=lambda m: m.top)

    def _filter_msgs_by_delivered_history(self, msgs, chat_name):
        self._log("_filter_msgs_by_delivered_history", msgs, chat_name)
        return [m for m in msgs if ("h", m.runtime_id) not in self.rings[chat_name]]

    def _filter_get_next_deliverable_msgs(self, msgs, count=0):
        self._log("_filter_get_next_deliverable_msgs", msgs, count=count)
        return list(msgs)[-count:]

    def _callback_chat_context(self, chat_name, expected_chat_type):
        self._log("_callback_chat_context", chat_name, expected_chat_type)
        return (expected_chat_type or "friend", chat_name)

    def _viewport_tail_listitem_index_set(self, n_unread, items):
        self._log("_viewport_tail_listitem_index_set", n_unread, items)
        return set(range(len(items) - n_unread, len(items)))

    def get_info(self):
        self._log("get_info")
        return self.info

    # -- records -------------------------------------------------------------------
    def _apply_viewport_ordinals_to_msgs(self, msgs):
        self._log("_apply_viewport_ordinals_to_msgs", msgs)
        for n, msg in enumerate(msgs):
            msg.ordinal = n

    def _record_context_delivered(self, key, chat_name):
        self._log("_record_context_delivered", key, chat_name)
        self.delivered_keys[chat_name].add(key)

    def _record_delivered_rid(self, msg, chat_name):
        self._log("_record_delivered_rid", msg, chat_name)
        self.rid_map[chat_name][msg.runtime_id] = msg.text

    def _merge_trackable_rids_for_msgs(self, msgs, chat_name):
        self._log("_merge_trackable_rids_for_msgs", msgs, chat_name)

    def _begin_get_next_batch_delivery(self):
        self._log("_begin_get_next_batch_delivery", tail=getattr(self, "_get_next_sidebar_tail_index_cache", None))

    # -- methods the patches replace --------------------------------------------------
    def _emit_msg_callback(self, msg, callback, fetch_sender, chat_type=None, chat_name=None,
                           use_profile_sender=False, dedupe_get_next_by_content=True):
        self._log("_emit_msg_callback", msg, callback, fetch_sender, chat_type, chat_name,
                  use_profile_sender=use_profile_sender, dedupe_get_next_by_content=dedupe_get_next_by_content,
                  skip_flag=getattr(self, "_get_next_skip_avatar_probe", None))
        result = self.emit_results.get(msg.text, True)
        if result:
            self.emitted.append((msg, callback))
            self.callback_rids[self.name].add(msg.runtime_id)
            callback(msg)
        return result

    def _deliver_sidebar_unread_pick_direct(self, pick, n_unread, *, callback, fetch_sender, chat_name=None,
                                            expected_chat_type=None, use_profile_sender=False):
        self._log("host _deliver_sidebar_unread_pick_direct")
        return []

    def get_viewport_friend_msgs_for_unread(self, unread_count, *, chat_name=None, fetch_sender=False, callback=None,
                                            use_profile_sender=False, expected_chat_type=None,
                                            fast_after_sidebar_click=False):
        """The host's viewport read."""
        self._log("get_viewport_friend_msgs_for_unread", unread_count, chat_name=chat_name, callback=callback)
        return []

    def _sync_viewport_after_sidebar_delivery(self, chat_name=None, delivered_msgs=None):
        """The host's sync after a sidebar delivery."""
        self._log("_sync_viewport_after_sidebar_delivery", chat_name, delivered_msgs)
        return "synced"

    def get_new_msgs(self):
        """The host's own poll."""
        self._log("host get_new_msgs")
        return ["host"]


class MainApi:
    """The main-window API object: its chat box and the sidebar poll, which
    hands `sidebar_pick` to the chat box's sidebar delivery."""

    def __init__(self, window, chat_name: str = "张三"):
        self.calls: list[tuple] = []
        self.sidebar_pick: list = []
        self._chat_api = ChatBox(window, chat_name, root=self)

    def _get_next_new_message(self, filter_mute=False, fetch_sender=False, callback=None, use_profile_sender=False):
        """The host's sidebar poll."""
        self.calls.append(("_get_next_new_message", (filter_mute,),
                           {"fetch_sender": fetch_sender, "callback": callback}))
        pick = self.sidebar_pick
        return self._chat_api._deliver_sidebar_unread_pick_direct(pick, len(pick), callback=None,
                                                                  fetch_sender=fetch_sender)


class Client:
    """The client that `DeskPilot.im_client()` makes."""

    def __init__(self, window, *, with_api: bool = True, chat_name: str = "张三"):
        self.calls: list[tuple] = []
        self._api = MainApi(window, chat_name) if with_api else None

    def GetNextNewMessage(self, filter_mute=False, *, callback=None, **kwargs):
        """The host's poll."""
        self.calls.append(("GetNextNewMessage", (filter_mute,), dict(kwargs, callback=callback)))
        if self._api is None:
            return []
        return self._api._get_next_new_message(filter_mute, callback=callback)

    def GetNewMessage(self, *args, **kwargs):
        self.calls.append(("GetNewMessage", args, kwargs))
        return {"new": True}
