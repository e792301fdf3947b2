"""The segmentation pass and the sender clean-ups: fragments and misplaced "sender" extras."""
import numpy as np
import pytest

import kestrix.chatlens as cl
from chat_items import box, item


def segment(items, boxes=None, img_w=1000, origin=(0, 0), image=None):
    return cl._apply_left_sender_segmentation(items, boxes=boxes, origin=origin, img_w=img_w, image_bgr=image)


def test_empty_lists():
    assert segment([]) == []
    assert cl._prune_sender_inline_fragments([]) == []
    assert cl._sanitize_sender_fields([]) == []


def test_no_rows_no_lines_changes_nothing():
    items = [item("你好", (10, 100, 300, 140)), item("好的", (600, 150, 900, 180), side="right")]
    assert segment(items) == items


def test_nickname_row_heads_the_messages_below():
    row = item("张三 @ 微信", (10, 60, 200, 84))
    first = item("今天开会吗", (10, 90, 300, 130))
    second = item("几点", (10, 140, 300, 180))
    own = item("好的", (600, 190, 900, 220), side="right")
    out = segment([row, first, second, own])
    assert [(it.kind, it.name) for it in out] == [("sender", "张三 @ 微信"), ("message", "今天开会吗"),
                                                  ("message", "几点"), ("message", "好的")]
    assert out[0].extras == {"role": "sender_label", "sender": "张三 @ 微信"}
    assert out[1].extras["sender"] == out[2].extras["sender"] == "张三 @ 微信"
    assert "sender" not in out[3].extras


def test_ocr_nickname_lines_give_senders_too():
    msg = item("今天开会吗", (10, 90, 300, 130))
    out = segment([msg], boxes=[box("李四@微信", 10, 60, 120, 82)])
    assert out[0].extras["sender"] == "李四 @ 微信"


def test_right_item_loses_its_sender():
    it = item("  好的", (600, 10, 900, 40), side="right", sender="abc @ 微信", note=1)
    (out,) = cl._sanitize_sender_fields([it])
    assert (out.name, out.extras, out.rect, out.kind) == ("好的 ", {"note": 1}, it.rect, it.kind)


ROW = item("赵六七 @ 微信", (10, 100, 200, 124), kind="sender", role="sender_label", sender="赵六七 @ 微信")


@pytest.mark.parametrize("name, dropped", [("M", True), ("MG", True), ("MGX", False), ("A", False), ("a", False)])
def test_fragments_on_a_nickname_band(name, dropped):
    frag = item(name, (210, 102, 240, 122))
    out = cl._prune_sender_inline_fragments([ROW, frag])
    assert (frag not in out) is dropped and ROW in out


def test_leading_piece_of_its_own_sender_is_a_fragment():
    piece = item("赵六", (10, 300, 60, 330), sender="赵六七 @ 微信")
    assert cl._is_sender_row_inline_fragment(piece)
    assert not cl._is_sender_row_inline_fragment(item("赵六", (10, 300, 60, 330)))


def test_own_rect_is_no_row_to_share():
    it = item("M", (10, 100, 40, 124), kind="message")
    assert not cl._is_sender_row_inline_fragment(it, sender_rects=[it.rect])
    assert cl._is_sender_row_inline_fragment(it, sender_rects=[(50, 100, 200, 124)])
    assert cl._is_sender_row_inline_fragment(it, items=[ROW, it])
    assert not cl._is_sender_row_inline_fragment(it, items=None, sender_rects=None)


def test_bubble_body_is_no_fragment():
    img = np.full((200, 400, 3), 255, np.uint8)
    img[100:124, 200:260] = (60, 60, 60)
    frag = item("M", (210, 102, 240, 122))
    assert cl._is_sender_row_inline_fragment(frag, sender_rects=[ROW.rect])
    assert not cl._is_sender_row_inline_fragment(frag, sender_rects=[ROW.rect], image_bgr=img)


def test_pruning_drops_standalone_rows_but_keeps_sender_rows():
    standalone = item("abc @ 微信", (10, 100, 200, 130))
    sender_row = item("abc @ 微信", (10, 100, 200, 130), kind="sender")
    assert cl._prune_sender_inline_fragments([standalone]) == []
    assert cl._prune_sender_inline_fragments([sender_row]) == [sender_row]


@pytest.mark.parametrize("name, sender, kept", [
    ("我找张三 @ 某某科技有限公司的人", "张三 @ 某某科技有限公司", False),   # inside the name, 6+ characters
    ("叫李四信来，好吗", "李四信", True),                                    # inside the name, under 6
    ("好的，明天见", "张三", False),                                         # no sender form
    ("好的，明天见", "张三 @ 微信", True),
    ("李四 @ 微信", "李四 @ 微信", False),                                   # the name is a nickname itself
    ("李四（销售）", "张三 @ 微信", False),                                   # the name reads as a nickname row
    ("好的", "张三 @ 微信", False),                                          # so does any short CJK text
])
def test_sender_clean_up_rules(name, sender, kept):
    (out,) = cl._sanitize_sender_fields([item(name, (10, 300, 400, 340), sender=sender)])
    assert ("sender" in out.extras) is kept


def test_unchanged_item_is_passed_on():
    it = item("好的，明天见", (10, 300, 400, 340), sender="张三 @ 微信")
    assert cl._sanitize_sender_fields([it]) == [it]


def test_glued_nickname_moves_into_the_sender():
    (out,) = cl._sanitize_sender_fields([item("abc@微信 你好", (10, 300, 400, 340))])
    assert (out.name, out.extras) == ("你好 ", {"sender": "abc @ 微信"})
    (only,) = cl._sanitize_sender_fields([item("abc@微信", (10, 300, 400, 340), sender="abc @ 微信")])
    assert "sender" not in only.extras


@pytest.mark.parametrize("it", [
    item("abc@微信 加入了群聊", (300, 10, 700, 40), kind="system", side="center"),
    item("abc@微信 你好", (600, 10, 900, 40), side="right"),
    item("abc@微信 图片", (10, 10, 300, 200), kind="image"),
    item("abc@微信 10:30", (400, 10, 600, 40), kind="time", side=""),
    item("abc@微信 你好", (10, 10, 200, 40), kind="sender"),
])
def test_regression_prefix_split_leaves_notices_and_own_messages_alone(it):
    (out,) = cl._sanitize_sender_fields([it])
    assert out.name.strip() == it.name and "sender" not in out.extras
