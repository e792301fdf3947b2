"""Position-keyed polling of one chat box: the silent baseline of a chat's
first poll, new friend messages collected once each by their place in the
view, the pick limit, the shared baseline set on the root and the skip flag
around the walk."""
import pytest

from kestrix.param import ZoParam

from .fake_host import ChatBox

BASELINE_MARKED = "DeskPilot GetNewMessage 冷启动基线 chat='张三' 视口 3 条已标记，本轮不输出"


def texts(msgs):
    return [m.text for m in msgs]


@pytest.fixture
def polled(nmp, chat):
    """The chat box with the position-keyed poll in place of its own."""
    nmp._patch_chatbox(chat)
    return chat


def test_first_poll_is_a_silent_baseline(polled, debug_lines):
    polled.say("一", "二", "三")
    assert polled.get_new_msgs() == []
    assert debug_lines.messages == [BASELINE_MARKED]
    assert sorted(k[2] for k in polled.delivered_keys["张三"]) == ["一", "三", "二"]
    assert polled.get_new_msgs() == []
    assert polled.called("host get_new_msgs") == []


def test_same_text_twice_is_two_deliveries_once_each(polled, debug_lines):
    polled.say("一", "二", "三")
    polled.get_new_msgs()
    polled.say("1", "1")
    first = polled.get_new_msgs()
    assert texts(first) == ["1", "1"]
    assert first[0].runtime_id != first[1].runtime_id
    assert [m.ordinal for m in first] == [0, 1]
    assert debug_lines.messages[-1] == "DeskPilot GetNewMessage 已标记位置交付 2 条 chat='张三'"
    assert polled.get_new_msgs() == []


def test_pick_limit_leaves_the_rest_for_the_next_poll(polled, monkeypatch):
    polled.get_new_msgs()
    monkeypatch.setattr(ZoParam, "GET_NEXT_MAX_DELIVER_PER_ROUND", 2)
    polled.say("a", "b", "c")
    assert texts(polled.get_new_msgs()) == ["a", "b"]
    assert texts(polled.get_new_msgs()) == ["c"]
    assert polled.get_new_msgs() == []


@pytest.mark.parametrize("setting, expected", [(0, ["a"]), (-3, ["a"]), ("x", ["a", "b", "c"])])
def test_limit_is_tested_after_each_append_and_an_unreadable_one_is_30(polled, monkeypatch, setting, expected):
    polled.get_new_msgs()
    monkeypatch.setattr(ZoParam, "GET_NEXT_MAX_DELIVER_PER_ROUND", setting)
    polled.say("a", "b", "c")
    assert texts(polled.get_new_msgs()) == expected


def test_two_chats_under_one_root_keep_their_own_baselines(nmp, main_window, chat):
    other = ChatBox(main_window, "李四", root=chat.root, list_rect=(300, 700, 1000, 790))
    for box in (chat, other):
        nmp._patch_chatbox(box)
    chat.say("一")
    other.say("甲")
    assert chat.get_new_msgs() == []
    chat.say("二")
    assert other.get_new_msgs() == []          # its own first poll, not chat's baseline
    assert texts(chat.get_new_msgs()) == ["二"]
    other.say("乙")
    assert texts(other.get_new_msgs()) == ["乙"]
    assert chat.root._deskpilot_get_new_bootstrapped_chats == {"张三", "李四"}


@pytest.mark.parametrize("before", ["absent", True, False])
def test_an_error_in_the_walk_restores_the_skip_flag(nmp, chat, before):
    if before != "absent":
        chat._get_next_skip_avatar_probe = before
    chat.say("一")
    boom = RuntimeError("host parser broke")
    chat.fail["_is_countable_new_msg"] = boom
    with pytest.raises(RuntimeError) as raised:
        nmp._deskpilot_collect_new_friend_msgs(chat)
    assert raised.value is boom
    assert chat.called("_is_countable_new_msg")[0][1]["skip_flag"] is True
    assert chat._get_next_skip_avatar_probe is (before is True)


def test_baseline_error_leaves_the_chat_without_a_baseline(nmp, chat):
    chat.say("一")
    chat.fail["_record_context_delivered"] = KeyError("x")      # swallowed per message
    chat.fail["_merge_trackable_rids_for_msgs"] = KeyError("y")  # swallowed
    chat.fail["_get_viewport_last_self_index"] = ValueError("list gone")
    with pytest.raises(ValueError):
        nmp._deskpilot_try_cold_bootstrap(chat)
    assert "张三" not in nmp._deskpilot_bootstrapped_chats(chat)
    del chat.fail["_get_viewport_last_self_index"]
    assert nmp._deskpilot_try_cold_bootstrap(chat) is True
    assert nmp._deskpilot_try_cold_bootstrap(chat) is False


def test_first_poll_with_nothing_new_still_sets_the_baseline(nmp, chat, debug_lines):
    assert nmp._deskpilot_try_cold_bootstrap(chat) is True
    assert debug_lines.messages == ["DeskPilot GetNewMessage 冷启动基线 chat='张三' 无视口待标记消息"]
    assert nmp._deskpilot_bootstrapped_chats(chat) == {"张三"}


def test_no_chat_sets_no_baseline(nmp, debug_lines):
    assert nmp._deskpilot_try_cold_bootstrap(None) is False
    assert nmp._deskpilot_try_cold_bootstrap(None, max_pick=5) is False
    assert debug_lines.messages == []


def test_items_at_or_above_the_last_own_message_are_never_collected(nmp, chat):
    assert nmp._deskpilot_collect_new_friend_msgs(chat) == []   # "早上好" sits above "你好"
    chat.say("新")
    chat.say("我又说", own=True)
    chat.say("后")
    assert texts(nmp._deskpilot_collect_new_friend_msgs(chat)) == ["后"]


def test_without_an_own_message_every_item_counts(nmp, main_window):
    box = ChatBox(main_window, "王五")
    box.say("a", "b")
    assert texts(nmp._deskpilot_collect_new_friend_msgs(box)) == ["a", "b"]
    assert box._get_next_skip_avatar_probe is False


def test_delivered_runtime_id_is_skipped_unless_recycled(nmp, chat):
    chat.say("a", "b", "c")
    a, b, c = nmp._deskpilot_collect_new_friend_msgs(chat)
    for msg in (a, b, c):
        chat.rid_map["张三"][msg.runtime_id] = "old"
    chat.recycled_rids = {b.runtime_id}
    assert texts(nmp._deskpilot_collect_new_friend_msgs(chat)) == ["b"]

    def recycled_or_broken(msg, chat_name):
        if msg.text == "c":
            raise LookupError("no record")
        return msg.runtime_id in chat.recycled_rids

    chat.fail.clear()
    chat._is_rid_recycled_new_msg = recycled_or_broken
    chat.recycled_rids = {b.runtime_id, c.runtime_id}
    assert texts(nmp._deskpilot_collect_new_friend_msgs(chat)) == ["b"]


def test_parse_and_avatar_failures_are_dropped(nmp, chat):
    chat.say("a", "b")
    original = chat._parse_msg_safe
    chat._listitem_is_self_by_avatar_color = lambda item, force_color: 1 / 0
    chat._parse_msg_safe = lambda item: None if item.Name == "a" else original(item)
    assert texts(nmp._deskpilot_collect_new_friend_msgs(chat)) == ["b"]


def test_bot_echoes_and_callback_done_ids_are_skipped(nmp, chat):
    chat.say("回声", "a", "b")
    chat.bot_echoes = {"回声"}
    _, b = nmp._deskpilot_collect_new_friend_msgs(chat)
    chat.callback_rids["张三"].add(b.runtime_id)
    assert texts(nmp._deskpilot_collect_new_friend_msgs(chat)) == ["a"]


def test_collection_asks_and_never_records(nmp, chat):
    chat.say("a", "b")
    msgs = nmp._deskpilot_collect_new_friend_msgs(chat)
    assert [m._get_next_context_key for m in msgs] == [("张三", ("早上好", "你好"), "a"), ("张三", ("你好", "a"), "b")]
    assert not chat.called("_record_context_delivered") and not chat.called("_record_delivered_rid")


def test_a_missing_list_control_collects_nothing(nmp, chat):
    chat.say("a")
    chat.list_element.remove()
    assert nmp._deskpilot_collect_new_friend_msgs(chat) == []
    assert not chat.called("_list_msgbox_list_items")


@pytest.mark.parametrize("name, key", [
    ("张三", "张三"),
    ("  张三 \n", "张三"),
    ("   ", ""),
    ("", "__unknown__"),
    (None, "__unknown__"),
    (42, "__unknown__"),
    ("名" * 200, "名" * 160),
    (RuntimeError("window gone"), "__unknown__"),
])
def test_chat_key(nmp, chat, name, key):
    if isinstance(name, Exception):
        chat.fail["_resolve_chat_name_for_cache"] = name
    else:
        chat.name = name
    assert nmp._deskpilot_chat_key(chat) == key


def test_names_equal_in_their_first_160_characters_share_a_baseline(nmp, main_window, chat):
    long_a = "群" * 160 + "甲"
    long_b = "群" * 160 + "乙"
    chat.name = long_a
    other = ChatBox(main_window, long_b, root=chat.root, list_rect=(300, 700, 1000, 790))
    assert nmp._deskpilot_try_cold_bootstrap(chat) is True
    assert nmp._deskpilot_try_cold_bootstrap(other) is False


def test_baseline_set_lives_on_the_chat_box_without_root(nmp, main_window):
    box = ChatBox(main_window, "王五")
    chats = nmp._deskpilot_bootstrapped_chats(box)
    assert chats == set() and box._deskpilot_get_new_bootstrapped_chats is chats
    box._deskpilot_get_new_bootstrapped_chats = ["not", "a", "set"]
    assert nmp._deskpilot_bootstrapped_chats(box) == set()


@pytest.mark.parametrize("root", ["missing", None], ids=["no-root", "root-none"])
def test_a_chat_box_without_a_root_keeps_its_baseline_and_delivers_what_came_after(nmp, main_window, root):
    box = ChatBox(main_window, "王五")
    if root is None:
        box.root = None
    nmp._patch_chatbox(box)
    box.say("旧的")
    assert box.get_new_msgs() == []
    box.say("新的一", "新的二")
    assert texts(box.get_new_msgs()) == ["新的一", "新的二"]
    assert box.get_new_msgs() == []
    assert box._deskpilot_get_new_bootstrapped_chats == {"王五"}


def test_baseline_set_that_cannot_be_stored_lasts_one_call(nmp, main_window):
    class FrozenRoot:
        __slots__ = ()

    box = ChatBox(main_window, "王五", root=FrozenRoot())
    first = nmp._deskpilot_bootstrapped_chats(box)
    first.add("x")
    assert nmp._deskpilot_bootstrapped_chats(box) == set()
