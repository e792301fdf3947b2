"""Runs of text read inside a received picture become one picture item."""
import numpy as np
import pytest

import kestrix.chatlens as cl
from chat_items import item

KW = dict(origin=(0, 0), img_w=1000)
RUN = [item("第一行字", (300, 100, 600, 130)), item("第二行字", (300, 150, 620, 180)),
       item("第三行字", (300, 200, 580, 230))]


def promote(items, **kw):
    return cl._promote_interior_ocr_regions_to_images(items, **{**KW, **kw})


def test_a_run_becomes_one_picture():
    out = promote(RUN)
    assert len(out) == 1
    pic = out[0]
    assert (pic.name, pic.kind, pic.side, pic.rect) == ("图片", "image", "left", (46, 92, 636, 238))
    assert pic.class_name == "Vodizu::ChatBubbleReferItemView"
    assert pic.aid == cl._BUBBLE_AID and pic.selected is False
    assert pic.extras == {"detector": "interior_ocr_promote"}


def test_left_message_across_the_rows_is_swallowed():
    left = item("左边", (40, 120, 200, 150))
    out = promote([RUN[0], left, RUN[1], RUN[2]])
    assert [it.rect for it in out] == [(40, 92, 636, 238)]


def test_far_run_item_stays_a_message():
    far = item("第四行字", (300, 290, 600, 320))
    out = promote(RUN + [far])
    assert [(it.name, it.kind) for it in out] == [("图片", "image"), ("第四行字", "message")]


def test_too_low_a_run_changes_nothing():
    pair = [item("甲字", (300, 100, 600, 120)), item("乙字", (300, 124, 600, 144))]
    assert promote(pair) == pair
    assert promote(RUN[:1]) == RUN[:1]
    assert promote(RUN, img_w=0) == RUN


@pytest.mark.parametrize("odd", [
    item("第二行字", (300, 150, 620, 180), side="right"), item("图片", (300, 150, 620, 180)),
    item("[图片]", (300, 150, 620, 180)), item("  ", (300, 150, 620, 180)), item("10:30", (300, 150, 620, 180)),
    item("张三撤回了一条消息", (300, 150, 620, 180)),
])
def test_never_interior(odd):
    assert not cl._is_interior_chat_ocr_item(odd, **KW)
    assert cl._is_interior_chat_ocr_item(RUN[1], **KW)


def test_sender_of_a_member_is_kept():
    members = [RUN[0], item("第二行字", (300, 150, 620, 180), sender="  张三 @ 微信 "), RUN[2]]
    assert promote(members)[0].extras == {"detector": "interior_ocr_promote", "sender": "张三 @ 微信"}


def test_bottom_is_clamped_to_the_image():
    run = [item("第一行字", (300, 100, 600, 130)), item("第二行字", (300, 150, 600, 242))]
    out = promote(run, image_bgr=np.zeros((240, 1000, 3), np.uint8))
    assert out[0].rect[3] == 240
    assert promote(run)[0].rect[3] == 250


def test_output_is_sorted_top_down():
    late = item("右边", (600, 10, 990, 40), side="right")
    out = promote(RUN + [late])
    assert [it.name for it in out] == ["右边", "图片"]
