"""Nearest-sender assignment: the order of trust among the sender sources, short replies, final check."""
import pytest

import kestrix.chatlens as cl
from attribution_builders import box, item, row, senders

W = 600
WANG = "王芳 @ 微信"
CHEN = "陈静 @ 微信"
ZHAO = "赵磊 @ 华远贸易有限公司"


def msg(top, bottom=None, name="消息内容", side="left", x1=10, **extras):
    return item(name, side=side, rect=(x1, top, 300, bottom if bottom is not None else top + 40), **extras)


def assign(items, boxes=None, img_w=W, origin=(0, 0)):
    return cl._assign_nearest_sender_to_left_items(items, boxes=boxes, origin=origin, img_w=img_w)


def burst_tail(**extras):
    """A row, the head of a burst, and a second message that carries `extras`."""
    return [row(WANG, rect=(10, 0, 130, 20)), msg(30, 70), msg(80, 120, **extras)]


class TestPassThrough:
    def test_rows_other_sides_and_off_column_text_come_back_as_themselves(self):
        items = [item("10:30", side="center", kind="time"), row(WANG), msg(100, side="right"),
                 msg(200, side="center"), msg(300, x1=40), item("", rect=(40, 400, 200, 500), kind="image")]
        out = assign(items, img_w=400)          # the left column ends at 28 px
        assert all(a is b for a, b in zip(out[:5], items[:5]))
        assert out[5] is not items[5] and out[5] == items[5]

    def test_without_a_width_no_item_is_gated(self):
        items = [msg(300, x1=40)]
        assert assign(items, img_w=0)[0] is not items[0]

    def test_processed_items_are_new_and_the_input_is_untouched(self):
        items = burst_tail(sender=CHEN, detector="orphan")
        before = dict(items[2].extras)
        out = assign(items)
        assert out[2] is not items[2] and items[2].extras == before and len(out) == 3


class TestOrderOfTrust:
    # a tall bubble (150-250) under a sender row, with an OCR nickname line above it and one in its top strip
    ITEMS = [msg(30, 70), row(WANG, rect=(10, 100, 130, 118)), msg(150, 250, name="一段很长的消息内容")]
    ABOVE = box("陈静@微信", 10, 128, 110, 142)
    STRIP = box(ZHAO, 12, 150, 220, 160)

    @pytest.mark.parametrize("boxes, expected", [
        ([ABOVE, STRIP], ZHAO),      # top strip
        ([ABOVE], CHEN),             # OCR line right above
        ([], WANG),                  # the row in the gap
    ])
    def test_top_strip_then_line_above_then_gap(self, boxes, expected):
        assert senders(assign(self.ITEMS, boxes=boxes))[2] == expected

    def test_a_nickname_glued_to_the_text_wins_over_all(self):
        items = self.ITEMS[:2] + [msg(150, 250, name="李雷 @ 微信 明天见")]
        out = assign(items, boxes=[self.ABOVE, self.STRIP])
        assert out[2].extras["sender"] == "李雷 @ 微信" and out[2].name == "明天见 "


class TestShortReplies:
    def test_sender_named_by_a_nearby_invitation_notice(self):
        notice = item("王五通过扫描微信的李雷邀请加入了群聊", side="center", rect=(150, 120, 450, 140), kind="system")
        out = assign([msg(80, 110, name="好"), notice])
        assert out[0].extras["sender"] == "李雷 @ 微信"

    def test_a_short_reply_does_not_take_the_row_above_its_burst(self):
        items = [row(WANG, rect=(10, 0, 130, 20)), msg(30, 60, name="在吗"), msg(70, 100, name="好")]
        assert senders(assign(items)) == [WANG, WANG, ""]     # the row, its first message, the reply

    @pytest.mark.parametrize("detector, expected", [("orphan_short_bubble", "陈静"), ("", WANG)])
    def test_orphan_bubble_keeps_its_sender_against_the_nearest_row(self, detector, expected):
        items = [row(WANG, rect=(10, 0, 130, 20)), msg(30, 60, name="在吗"),
                 msg(70, 100, name="好", sender="陈静", detector=detector)]
        assert assign(items)[2].extras["sender"] == expected


class TestNearestRowAgainstOwnSender:
    @pytest.mark.parametrize("own, expected", [
        ("好", WANG),               # implausible: the nearest row is written
        (ZHAO, ZHAO),               # plausible and no reason to change
        ("王 @ 微信", WANG),        # the row is a fuller reading of the same nickname
        (CHEN, CHEN),               # another "@ 微信" nickname stays
    ])
    def test_plausible_senders_are_kept(self, own, expected):
        out = assign(burst_tail(sender=own))
        assert out[2].extras.get("sender", "") == expected

    def test_wechat_sender_beats_a_nearest_row_without_the_mark(self):
        items = [row(ZHAO, rect=(10, 0, 130, 20)), msg(30, 70), msg(80, 120, sender=CHEN)]
        assert assign(items)[2].extras["sender"] == CHEN


def test_a_sender_that_is_the_tail_of_the_message_above_is_dropped():
    items = [msg(30, 70, name="你好呀"), msg(80, 120, name="今天到", sender="呀")]
    out = assign(items)
    assert "sender" not in out[1].extras and out[1].name == "今天到"


def test_written_senders_are_normalised():
    out = assign([msg(80, 120, name="今天到", sender=" 王芳@微信 ")])
    assert out[0].extras["sender"] == WANG


def test_empty_list():
    assert assign([]) == []
