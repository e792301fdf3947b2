"""Centred notice items and the left messages that repeat them."""
import pytest

from bubble_helpers import item
from kestrix import chatlens as cl

BAR_TEXT = "本群群主已设置群公告内容"   # a notice word, but no notice phrase or pattern


def notice(name, y1=100):
    return item(name, kind="system", side="center", rect=(200, y1, 440, y1 + 20),
                class_name="Vodizu::ChatItemView", aid="")


class TestNormalize:
    def test_notice_texts_of_any_kind_become_centred_notices(self):
        src = item("对方撤回了一条消息 ", kind="image", side="left", rect=(5, 6, 7, 8), selected=True,
                   extras={"sender": "王芳 @ 微信", "count": 2}, aid="x")
        plain = item("你好", rect=(20, 0, 100, 30))
        out = cl._normalize_system_messages([src, plain], img_w=640)
        made = out[0]
        assert (made.name, made.kind, made.side, made.class_name, made.aid, made.rect, made.selected) == (
            "对方撤回了一条消息 ", "system", "center", "Vodizu::ChatItemView", "", (5, 6, 7, 8), True)
        assert made.extras == {"count": 2}
        assert src.extras == {"sender": "王芳 @ 微信", "count": 2} and src.kind == "image"
        assert out[1] is plain
        assert cl._normalize_system_messages([], img_w=640) == []

    def test_centre_bar_is_measured_in_screenshot_pixels(self):
        centred = item(BAR_TEXT, rect=(450, 0, 750, 20))          # local 150..450 of a 600 px view
        assert cl._normalize_system_messages([centred], img_w=600, origin=(300, 0))[0].kind == "system"

    def test_left_message_keeps_its_sender_when_the_capture_origin_is_given(self):
        # Screen x 320..500 sits near the middle of a 600 px screenshot only
        # when the origin is ignored; locally it is a left bubble at 20..200.
        left = item(BAR_TEXT, rect=(320, 0, 500, 20), extras={"sender": "王芳 @ 微信"})
        (out,) = cl._normalize_system_messages([left], img_w=600, origin=(300, 0))
        assert out is left and out.extras == {"sender": "王芳 @ 微信"}

    def test_origin_defaults_to_the_screenshot_itself(self):
        centred = item(BAR_TEXT, rect=(150, 0, 450, 20))
        assert cl._normalize_system_messages([centred], img_w=600)[0].kind == "system"


@pytest.mark.parametrize("a, b, expected", [
    ("好", "好", True),
    ("好", "好的，大家都加入了群聊", False),             # a reply inside a notice is no overlap
    ("可以", "你可以邀请好友加入群聊", False),
    ("撤回了一条消", "张三撤回了一条消息", True),          # six characters
    ("加入群聊", "张三加入群聊", True),                    # half the longer text
    ("一二三四五六七八九", "九八七六五四三二一", False),
    ("甲" * 24 + "乙" * 6, "甲" * 24 + "丙" * 6, True),
    ("甲" * 23 + "乙" * 7, "甲" * 23 + "丙" * 7, False),
    ("甲" * 19 + "乙", "甲" * 19 + "丙" * 11, False),
    (None, "好", False), ("  ", "好", False),
])
def test_system_text_overlap(a, b, expected):
    assert cl._system_text_overlap(a, b) is expected
    assert cl._system_text_overlap(b, a) is expected


class TestDropDuplicates:
    def test_without_notices_the_list_itself_comes_back(self):
        items = [item("对方撤回了一条消息")]
        assert cl._drop_left_system_message_duplicates(items) is items
        empty = []
        assert cl._drop_left_system_message_duplicates(empty) is empty

    @pytest.mark.parametrize("dy, dropped", [(45, True), (46, False)])
    def test_repeat_of_a_nearby_notice(self, dy, dropped):
        items = [notice("欢迎新同事", 100), item("欢迎新同事", rect=(20, 100 + dy, 200, 130 + dy))]
        out = cl._drop_left_system_message_duplicates(items)
        assert len(out) == (1 if dropped else 2) and out[0] is items[0]

    @pytest.mark.parametrize("name, dropped", [("张三邀请的客户已经到了吗", True), ("张三邀请的客户已经到了", False)])
    def test_invitation_texts_near_an_invitation_notice(self, name, dropped):
        items = [notice("王五邀请赵六入群"), item(name, rect=(20, 110, 200, 140))]
        assert (len(cl._drop_left_system_message_duplicates(items)) == 1) is dropped

    def test_left_notice_text_is_dropped_anywhere_once_a_notice_exists(self):
        items = [notice("欢迎"), item("对方撤回了一条消息", rect=(20, 900, 200, 930))]
        assert cl._drop_left_system_message_duplicates(items) == [items[0]]

    def test_right_messages_and_other_kinds_stay(self):
        items = [notice("欢迎新同事"), item("欢迎新同事", side="right", rect=(400, 100, 600, 130)),
                 item("欢迎新同事", kind="image", rect=(20, 100, 200, 130))]
        out = cl._drop_left_system_message_duplicates(items)
        assert out == items and all(a is b for a, b in zip(out, items)) and out is not items

    def test_short_reply_next_to_a_notice_containing_it_stays(self):
        items = [notice("你可以邀请好友加入群聊"), item("可以", rect=(20, 110, 80, 140))]
        assert len(cl._drop_left_system_message_duplicates(items)) == 2
