"""Recording delivered messages: context keys, runtime ids, the history
ring with its cap, the guarded unit per message, and the sidebar's strict
marking."""
import pytest

from kestrix.param import ZoParam

from .fake_host import Msg


@pytest.fixture
def three(nmp, chat):
    chat.say("a", "b", "c")
    return nmp._deskpilot_collect_new_friend_msgs(chat)


def test_marking_records_every_message(nmp, chat, three, debug_lines):
    nmp._mark_im_msgs_consumed(chat, three)
    assert chat.delivered_keys["张三"] == {m._get_next_context_key for m in three}
    assert set(chat.rid_map["张三"]) == {m.runtime_id for m in three}
    assert chat.rings["张三"] == [("h", m.runtime_id) for m in three]
    assert chat.called("_merge_trackable_rids_for_msgs") == [((three, "张三"), {})]
    assert debug_lines.messages == ["DeskPilot GetNewMessage 已标记位置交付 3 条 chat='张三'"]


def test_history_key_moves_to_the_end_and_the_ring_keeps_its_cap(nmp, chat, three, monkeypatch):
    a, b, c = three
    ring = chat.rings["张三"]
    ring.extend([("h", b.runtime_id), "old1", "old2"])
    monkeypatch.setattr(ZoParam, "GET_NEXT_DELIVERED_HISTORY_MAX", 3)
    nmp._mark_im_msgs_consumed(chat, [b, c])
    assert chat.rings["张三"] is ring
    assert ring == ["old2", ("h", b.runtime_id), ("h", c.runtime_id)]


def test_history_cap_falls_back_to_100_when_the_setting_is_absent(nmp, chat, three, monkeypatch):
    monkeypatch.delattr(ZoParam, "GET_NEXT_DELIVERED_HISTORY_MAX")
    chat.rings["张三"].extend(range(150))
    nmp._mark_im_msgs_consumed(chat, three[:1])
    assert len(chat.rings["张三"]) == 100 and chat.rings["张三"][-1] == ("h", three[0].runtime_id)


def test_a_failing_message_is_not_counted_and_the_rest_go_on(nmp, chat, three, debug_lines):
    a, b, c = three
    original = chat._record_delivered_rid

    def record(msg, chat_name):
        if msg is b:
            raise RuntimeError("rid table locked")
        original(msg, chat_name)

    chat._record_delivered_rid = record
    chat.fail["_merge_trackable_rids_for_msgs"] = RuntimeError("swallowed")
    nmp._mark_im_msgs_consumed(chat, three)
    assert set(chat.rid_map["张三"]) == {a.runtime_id, c.runtime_id}
    assert b._get_next_context_key in chat.delivered_keys["张三"]   # recorded before the failure
    assert debug_lines.messages == ["DeskPilot GetNewMessage 已标记位置交付 2 条 chat='张三'"]


def test_context_key_is_resolved_when_the_message_has_none(nmp, chat):
    msg = Msg("x", "friend", (1, 2), 0)
    chat._resolve_context_key_for_msg = lambda m, name: ("resolved", m.text)
    nmp._mark_im_msgs_consumed(chat, [msg], quiet=True)
    assert chat.delivered_keys["张三"] == {("resolved", "x")}


def test_false_history_key_leaves_the_ring_and_still_counts(nmp, chat, three, debug_lines):
    chat._get_next_delivered_history_key = lambda msg, name: ""
    nmp._mark_im_msgs_consumed(chat, three)
    assert chat.rings["张三"] == []
    assert debug_lines.messages == ["DeskPilot GetNewMessage 已标记位置交付 3 条 chat='张三'"]


@pytest.mark.parametrize("msgs", [[], None])
def test_quiet_or_empty_marking_logs_nothing(nmp, chat, three, debug_lines, msgs):
    nmp._mark_im_msgs_consumed(chat, three, quiet=True)
    nmp._mark_im_msgs_consumed(chat, msgs)
    assert debug_lines.messages == []
    assert len(chat.called("_merge_trackable_rids_for_msgs")) == 1


@pytest.mark.parametrize("attr, echo, marked", [
    ("friend", False, True),
    ("unknown", False, True),
    ("self", False, False),
    ("system", False, False),
    ("time", False, False),
    ("base", False, False),
    ("friend", True, False),
])
def test_sidebar_strict_marking(nmp, chat, attr, echo, marked):
    msg = Msg("x", attr, (1,), 0)
    chat.bot_echoes = {"x"} if echo else set()
    nmp._mark_sidebar_unread_msgs(chat, [msg])
    assert not hasattr(msg, "_get_next_countable_verified")      # outside strict mode
    chat.strict = True
    nmp._mark_sidebar_unread_msgs(chat, [msg])
    fields = (msg.attr, getattr(msg, "_get_next_marker_count_picked", None),
              getattr(msg, "_get_next_countable_verified", None), getattr(msg, "_get_next_side_vis", None))
    assert fields == (("friend", True, True, False) if marked else (attr, None, None, None))
    assert not chat.called("_record_context_delivered")


@pytest.mark.parametrize("name", ["_mark_im_msgs_consumed", "_mark_sidebar_unread_msgs"])
def test_text_for_a_list_of_messages_is_refused_naming_the_parameter(nmp, chat, name):
    chat.strict = True
    with pytest.raises(TypeError, match=rf"^{name}\(\) parameter 'msgs': must be a list of items, not str$"):
        getattr(nmp, name)(chat, "消" * 1_000_000)
    assert not chat.called("_record_delivered_rid") and not chat.called("_merge_trackable_rids_for_msgs")
