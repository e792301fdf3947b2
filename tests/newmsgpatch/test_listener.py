"""Polling a chat sub-window: the baseline first, callbacks before marking,
and the early empty answer when there is no message list."""
import pytest

from kestrix.param import ZoParam


def texts(msgs):
    return [m.text for m in msgs]


def listen(nmp, chat_api, **kwargs):
    return nmp.deskpilot_poll_listen_chat_messages(chat_api, **kwargs)


def test_first_call_is_the_baseline_and_runs_no_callback(nmp, chat, debug_lines):
    chat.info = {"chat_name": "  张三  ", "chat_type": "group"}
    chat.say("一", "二", "三")
    seen = []
    result = listen(nmp, chat, callback=seen.append)
    assert result == {"chat_name": "张三", "chat_type": "group", "msg": []}
    assert list(result) == ["chat_name", "chat_type", "msg"]
    assert seen == [] and chat.called("_emit_msg_callback") == []
    assert debug_lines.messages == ["DeskPilot GetNewMessage 冷启动基线 chat='张三' 视口 3 条已标记，本轮不输出"]
    assert chat._deskpilot_get_next_patched is True


def test_declined_message_is_left_out_yet_consumed(nmp, chat):
    listen(nmp, chat, callback=print)
    chat.say("要", "不要")
    chat.emit_results["不要"] = False
    seen = []
    result = listen(nmp, chat, callback=seen.append, fetch_sender=True, use_profile_sender=True)
    assert texts(result["msg"]) == ["要"] and texts(seen) == ["要"]
    assert [(a[1:5], k) for a, k in chat.called("_emit_msg_callback")] == [
        ((seen.append, True, "friend", "张三"), {"use_profile_sender": True, "dedupe_get_next_by_content": True,
                                               "skip_flag": False}),
    ] * 2
    assert len(chat.rid_map["张三"]) == 2
    assert listen(nmp, chat, callback=seen.append)["msg"] == []
    assert len(chat.called("_emit_msg_callback")) == 2


def test_an_emitter_error_leaves_the_message_out_but_consumed(nmp, chat):
    listen(nmp, chat, callback=print)
    chat.say("坏", "好")
    host_emit = chat._deskpilot_orig_get_new_msgs.__self__._emit_msg_callback

    def emitter(msg, *args, **kwargs):
        if msg.text == "坏":
            raise RuntimeError("callback blew up")
        return host_emit(msg, *args, **kwargs)

    chat._emit_msg_callback = emitter
    result = listen(nmp, chat, callback=lambda m: None)
    assert texts(result["msg"]) == ["好"]
    assert len(chat.rid_map["张三"]) == 2


def test_pick_limit_holds_back_the_rest(nmp, chat, monkeypatch):
    listen(nmp, chat, callback=print)
    monkeypatch.setattr(ZoParam, "GET_NEXT_MAX_DELIVER_PER_ROUND", 1)
    chat.say("a", "b")
    seen = []
    assert texts(listen(nmp, chat, callback=seen.append)["msg"]) == ["a"]
    assert texts(listen(nmp, chat, callback=seen.append)["msg"]) == ["b"]
    assert texts(seen) == ["a", "b"]


def test_without_callback_the_patched_poll_answers_in_a_new_list(nmp, chat):
    assert listen(nmp, chat)["msg"] == []
    chat.say("a")
    result = listen(nmp, chat)
    assert texts(result["msg"]) == ["a"]
    assert chat.called("host get_new_msgs") == []
    chat.get_new_msgs = lambda: None
    assert listen(nmp, chat)["msg"] == []


@pytest.mark.parametrize("breakage", ["none", "no msgbox", "false msgbox", "gone", "raising"])
def test_no_message_list_gives_the_early_empty_result_unpatched(nmp, chat, breakage):
    if breakage == "none":
        chat = None
    elif breakage == "no msgbox":
        del chat.msgbox
    elif breakage == "false msgbox":
        chat.msgbox = []
    elif breakage == "gone":
        chat.list_element.remove()
    else:
        chat.msgbox = object()
    assert listen(nmp, chat, callback=print) == {"chat_name": "", "chat_type": "", "msg": []}
    assert not hasattr(chat, "_deskpilot_get_next_patched")


@pytest.mark.parametrize("info, name, kind", [
    (None, "", "friend"),
    ({}, "", "friend"),
    ({"chat_name": " 群 ", "chat_type": ""}, "群", "friend"),
    ({"chat_name": 5, "chat_type": "group"}, "", "friend"),   # name unreadable: the rest keeps its default
    (RuntimeError("gone"), "", "friend"),
])
def test_chat_info_defaults(nmp, chat, info, name, kind):
    if isinstance(info, Exception):
        chat.fail["get_info"] = info
    else:
        chat.info = info
    result = listen(nmp, chat, callback=print)
    assert (result["chat_name"], result["chat_type"]) == (name, kind)
