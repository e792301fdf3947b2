"""Patch installation on the host's client, main-window object and chat box:
the callback handed down, the sidebar delivery, the sync guard, once-only
patching and the redo of a patch that stopped half-way."""
import gc

import pytest

from .fake_host import ChatBox, Client, Msg


def texts(msgs):
    return [m.text for m in msgs]


@pytest.fixture
def patched(nmp, client):
    assert nmp.apply_deskpilot_get_next_patches(client) is client
    return client


def chat_of(client):
    return client._api._chat_api


def test_a_callback_given_once_reaches_the_deeper_calls_later(patched):
    chat = chat_of(patched)
    chat.say("a")
    seen = []
    patched.GetNextNewMessage(callback=seen.append)
    patched.GetNextNewMessage()
    # the client's own method gets exactly what was given; the main window's
    # replacement supplies the remembered callback
    assert [c[2]["callback"] for c in patched.calls] == [seen.append, None]
    assert [c[2]["callback"] for c in patched._api.calls] == [seen.append, seen.append]
    msg = chat._parse_msg_safe(chat._list_msgbox_list_items()[-1])
    assert chat._emit_msg_callback(msg, None, False) is True
    assert seen == [msg] and msg._get_next_callback_done is True
    assert chat.called("_emit_msg_callback")[-1][0][1] == seen.append


def test_positional_arguments_and_other_keywords_pass_unchanged(nmp, main_window):
    seen = []

    class Host(Client):
        def GetNextNewMessage(self, *args, callback=None, **kwargs):
            seen.append((args, callback, kwargs))
            return "polled"

    client = nmp.apply_deskpilot_get_next_patches(Host(main_window))
    assert client.GetNextNewMessage(True, print, savepic=True) == "polled"
    # a positional callback is handed on as it came and not remembered
    assert seen == [((True, print), None, {"savepic": True})]
    assert not hasattr(client._api, "_get_next_msg_user_callback")
    assert client.GetNewMessage(1, x=2) == {"new": True}
    assert client.calls == [("GetNewMessage", (1,), {"x": 2})]


def test_main_window_falls_back_on_a_falsy_callback_the_chat_box_only_on_none(patched):
    api, chat = patched._api, chat_of(patched)
    remembered = []
    patched.GetNextNewMessage(callback=remembered.append)
    api._get_next_new_message(False, False, 0)
    assert api.calls[-1][2]["callback"] == remembered.append
    msg = Msg("x", "friend", (9,), 0)
    assert chat._emit_msg_callback(msg, 0, False) is False
    assert not hasattr(msg, "_get_next_callback_done")


def test_emitter_flags_only_what_it_handed_over_and_returns_the_host_value(patched):
    chat = chat_of(patched)
    chat.emit_results = {"a": "yes", "b": 0}
    a, b = Msg("a", "friend", (1,), 0), Msg("b", "friend", (2,), 40)
    assert chat._emit_msg_callback(a, print, False, dedupe_get_next_by_content=False) == "yes"
    assert chat._emit_msg_callback(b, print, False) == 0
    assert a._get_next_callback_done is True and not hasattr(b, "_get_next_callback_done")
    assert [k["dedupe_get_next_by_content"] for _, k in chat.called("_emit_msg_callback")] == [False, True]


def test_emitter_without_callback_calls_no_host_method(nmp, main_window):
    chat = ChatBox(main_window, "孤")
    nmp._patch_chatbox(chat)
    msg = Msg("a", "friend", (1,), 0)
    assert chat._emit_msg_callback(msg, None, False) is False
    assert chat.called("_emit_msg_callback") == [] and not hasattr(msg, "_get_next_callback_done")


def sidebar_scene(client, emit_results):
    chat = chat_of(client)
    chat.say("a", "b", "c")
    items = chat._list_msgbox_list_items()
    msgs = [chat._parse_msg_safe(item) for item in items[-3:]]
    client._api.sidebar_pick = list(reversed(msgs))
    chat.emit_results = emit_results
    chat.calls.clear()
    return chat, msgs


def test_sidebar_delivery_counts_what_the_emitter_took(patched, debug_lines):
    chat, (a, b, c) = sidebar_scene(patched, {"b": False})
    chat._get_next_skip_avatar_probe = True
    seen = []
    delivered = patched.GetNextNewMessage(callback=seen.append)
    assert delivered == [a, c] and seen == [a, c]
    assert debug_lines.messages[-1] == "DeskPilot GetNext 侧栏未读直接交付 2/3 chat='张三'"
    assert [getattr(m, "_get_next_callback_done", None) for m in (a, b, c)] == [True, None, True]
    emits = chat.called("_emit_msg_callback")
    assert [(args[0].text, args[3], args[4], kw["skip_flag"]) for args, kw in emits] == [
        ("a", "friend", "张三", False), ("b", "friend", "张三", False), ("c", "friend", "张三", False)]
    assert chat.called("_begin_get_next_batch_delivery")[0][1]["tail"] == {0, 1, 2}
    assert chat._get_next_skip_avatar_probe is True and chat._get_next_sidebar_tail_index_cache is None
    assert chat.called("host _deliver_sidebar_unread_pick_direct") == []
    assert chat._sync_viewport_after_sidebar_delivery("张三", [a, b, c]) == "synced"
    assert chat.called("_sync_viewport_after_sidebar_delivery")[-1][0] == ("张三", [a, c])


def test_sidebar_strict_mode_marks_and_skips_the_history_filter(patched):
    chat, msgs = sidebar_scene(patched, {})
    chat.strict = True
    patched.GetNextNewMessage(callback=print)
    assert chat.called("_filter_msgs_by_delivered_history") == []
    assert all(m._get_next_countable_verified for m in msgs)


@pytest.mark.parametrize("pick, n_unread, callback", [([], 3, print), (None, 3, print), ("picks", 0, print),
                                                      ("picks", 3, None)])
def test_sidebar_delivery_without_work_asks_nothing(nmp, main_window, pick, n_unread, callback):
    chat = ChatBox(main_window, "孤")
    nmp._patch_chatbox(chat)
    pick = [Msg("a", "friend", (1,), 0)] if pick == "picks" else pick
    assert chat._deliver_sidebar_unread_pick_direct(pick, n_unread, callback=callback, fetch_sender=False) == []
    assert chat.calls == []


@pytest.mark.parametrize("context", [("friend",), ("friend", "张三", "x")])
def test_sidebar_context_must_be_a_pair(patched, context):
    chat, _ = sidebar_scene(patched, {})
    chat._callback_chat_context = lambda name, kind: context
    with pytest.raises(ValueError, match="unpack"):
        patched.GetNextNewMessage(callback=print)
    assert chat.called("_emit_msg_callback") == []


def test_an_emitter_error_in_the_sidebar_restores_flag_and_cache(patched):
    chat, _ = sidebar_scene(patched, {})
    chat.fail["_emit_msg_callback"] = KeyboardInterrupt()
    with pytest.raises(KeyboardInterrupt):
        patched.GetNextNewMessage(callback=print)
    assert chat._get_next_skip_avatar_probe is False and chat._get_next_sidebar_tail_index_cache is None


@pytest.mark.parametrize("given, passed_on, logged", [
    (None, None, False),
    ([], [], False),
    ("none done", [], True),
    ("one done", ["b"], False),
])
def test_sync_guard(patched, debug_lines, given, passed_on, logged):
    chat = chat_of(patched)
    msgs = [Msg("a", "friend", (1,), 0), Msg("b", "friend", (2,), 40)]
    if given == "one done":
        msgs[1]._get_next_callback_done = True
    if isinstance(given, str):
        given = msgs
    assert chat._sync_viewport_after_sidebar_delivery("张三", given) == "synced"
    (args, _), = chat.called("_sync_viewport_after_sidebar_delivery")
    assert args[0] == "张三"
    if passed_on is None or given == []:
        assert args[1] is given
    else:
        assert [m.text for m in args[1]] == passed_on
    skipped = "DeskPilot GetNext 侧栏读后同步跳过：2 条未 callback chat='张三'"
    assert (skipped in debug_lines.messages) is logged


def test_viewport_read_gets_the_resolved_callback(patched):
    chat = chat_of(patched)
    patched.GetNextNewMessage(callback=print)
    assert chat.get_viewport_friend_msgs_for_unread(2, chat_name="张三") == []
    assert chat.called("get_viewport_friend_msgs_for_unread") == [((2,), {"chat_name": "张三", "callback": print})]


def test_replacements_carry_the_replaced_methods_names(patched):
    chat, api = chat_of(patched), patched._api
    for obj, name in [(chat, "get_viewport_friend_msgs_for_unread"), (chat, "_sync_viewport_after_sidebar_delivery"),
                      (chat, "get_new_msgs"), (api, "_get_next_new_message"), (patched, "GetNextNewMessage"),
                      (patched, "GetNewMessage")]:
        replacement = vars(obj)[name]
        assert replacement.__name__ == name and replacement.__wrapped__ == getattr(type(obj), name).__get__(obj)
        assert replacement.__doc__ == getattr(type(obj), name).__doc__
    for name in ("_emit_msg_callback", "_deliver_sidebar_unread_pick_direct"):
        assert not hasattr(vars(chat)[name], "__wrapped__")
    assert chat._deskpilot_orig_get_new_msgs() == ["host"]
    assert chat._deskpilot_get_next_patched is api._deskpilot_get_next_patched is patched._deskpilot_get_next_patched


def test_a_second_call_changes_nothing(nmp, patched):
    before = {id(o): dict(vars(o)) for o in (patched, patched._api, chat_of(patched))}
    nmp.apply_deskpilot_get_next_patches(patched)
    assert {id(o): dict(vars(o)) for o in (patched, patched._api, chat_of(patched))} == before


def test_a_client_without_api_gets_only_its_own_methods_wrapped(nmp, client):
    client._api = None
    nmp.apply_deskpilot_get_next_patches(client)
    assert set(vars(client)) == {"calls", "_api", "GetNextNewMessage", "GetNewMessage", "_deskpilot_get_next_patched"}
    client.GetNextNewMessage(callback=print)
    assert client.calls[-1][2]["callback"] is print


def test_a_falsy_main_window_object_is_patched_but_its_chat_box_is_not(nmp, client):
    api = client._api
    type(api).__len__ = lambda self: 0
    try:
        nmp.apply_deskpilot_get_next_patches(client)
    finally:
        del type(api).__len__
    assert "_get_next_new_message" in vars(api) and "_deskpilot_get_next_patched" not in vars(api._chat_api)


def test_objects_already_marked_are_left_alone(nmp, client):
    chat = chat_of(client)
    chat._deskpilot_get_next_patched = True
    nmp.apply_deskpilot_get_next_patches(client)
    assert "get_new_msgs" not in vars(chat) and "_get_next_new_message" in vars(client._api)


def test_a_half_failed_patch_is_redone(nmp, client):
    chat = chat_of(client)
    host_sync = ChatBox._sync_viewport_after_sidebar_delivery
    del ChatBox._sync_viewport_after_sidebar_delivery
    try:
        with pytest.raises(AttributeError, match="_sync_viewport_after_sidebar_delivery"):
            nmp.apply_deskpilot_get_next_patches(client)
    finally:
        ChatBox._sync_viewport_after_sidebar_delivery = host_sync
    assert {"_emit_msg_callback", "get_viewport_friend_msgs_for_unread"} <= set(vars(chat))
    assert not hasattr(chat, "_deskpilot_get_next_patched") and not hasattr(client, "_deskpilot_get_next_patched")
    assert client not in nmp._PATCHED_CLIENTS
    nmp.apply_deskpilot_get_next_patches(client)
    assert chat._deskpilot_get_next_patched is True and client in nmp._PATCHED_CLIENTS
    assert vars(chat)["_sync_viewport_after_sidebar_delivery"].__wrapped__ is not None
    assert client._api._deskpilot_get_next_patched is True


def test_a_missing_client_poll_propagates(nmp, main_window):
    class NoPoll:
        pass

    with pytest.raises(AttributeError, match="GetNextNewMessage"):
        nmp.apply_deskpilot_get_next_patches(NoPoll())


class BareClient:
    def GetNextNewMessage(self, *args, callback=None, **kwargs):
        return []


def client_reusing_a_dead_ones_identity(nmp):
    """A new client at the identity number of a patched client that was
    collected; the interpreter hands a freed block out again soon, so a few
    rounds find one."""
    for _ in range(50):
        old = nmp.apply_deskpilot_get_next_patches(BareClient())
        old_id = id(old)
        del old
        gc.collect()
        fresh = [BareClient() for _ in range(200)]
        reused = [c for c in fresh if id(c) == old_id]
        if reused:
            return reused[0]
    pytest.fail("no new client reused the identity number")


def test_a_new_client_reusing_a_collected_ones_identity_is_patched(nmp):
    new = client_reusing_a_dead_ones_identity(nmp)
    assert new not in nmp._PATCHED_CLIENTS
    nmp.apply_deskpilot_get_next_patches(new)
    assert "GetNextNewMessage" in vars(new) and new._deskpilot_get_next_patched is True
    assert new in nmp._PATCHED_CLIENTS
