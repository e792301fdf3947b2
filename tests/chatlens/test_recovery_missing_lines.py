"""Received text lines that no item carries come back as left messages."""
import numpy as np
import pytest

import kestrix.chatlens as cl
from chat_items import box, item
from scenes import ChatScene, Picture, Text, render

W = 1000
ORIGIN = (100, 50)


def recover(items, boxes, *, image=None, origin=ORIGIN, img_w=W):
    return cl._recover_missing_message_items_from_ocr(items, boxes, origin=origin, img_w=img_w, image_bgr=image)


@pytest.mark.parametrize("boxes, img_w", [(None, W), ([], W), ([box("你好呀朋友", 20, 100, 120, 120)], 0)])
def test_nothing_to_do_returns_the_list_itself(boxes, img_w):
    items = [item("x", (0, 0, 10, 10))]
    assert recover(items, boxes, img_w=img_w) is items


def test_a_missing_left_line_is_added_between_its_neighbours():
    above, below = item("上面", (120, 100, 300, 130)), item("下面", (120, 300, 300, 330))
    items = [above, below]
    out = recover(items, [box("今天的货到了吗", 20, 150, 160, 170)])
    assert out is not items and out[0] is above and out[2] is below
    added = out[1]
    assert (added.name, added.side, added.kind, added.class_name, added.aid) == (
        "今天的货到了吗 ", "left", "message", "Vodizu::ChatTextItemView", cl._BUBBLE_AID)
    assert added.rect == (120, 197, 260, 223) and added.extras == {}


@pytest.mark.parametrize("text, x1, x2", [
    ("今天的货到了吗", 430, 530),     # centre exactly at 0.48 of the width
    ("W", 20, 40), ("小明 @ 微信", 20, 120), ("10:30", 20, 60), ("张三 撤回了一条消息", 20, 160),
])
def test_lines_that_are_never_added(text, x1, x2):
    items = []
    assert recover(items, [box(text, x1, 150, x2, 170)]) is items


def test_a_covered_line_and_a_repeated_line_are_added_once():
    boxes = [box("今天的货到了吗", 20, 150, 160, 170), box("今天的货到了吗", 20, 400, 160, 420),
             box("今天的货到了吗", 20, 424, 160, 444)]
    items = [item("今天的货到了吗 ", (120, 200, 260, 220))]
    out = recover(items, boxes)
    assert [it.rect[1] for it in out] == [200, 447]


@pytest.mark.parametrize("image, top", [(np.zeros((400, W, 3), np.uint8), 0), (None, -2)])
def test_top_edge_is_clamped_only_with_a_known_height(image, top):
    out = recover([], [box("今天的货到了吗", 20, 1, 160, 21)], image=image, origin=(0, 0))
    assert out[0].rect[1] == top


def test_a_loose_nickname_in_front_moves_into_the_sender():
    out = recover([], [box("小明微信 今天的货到了吗", 20, 150, 220, 170)])
    assert (out[0].name, out[0].extras) == ("今天的货到了吗 ", {"sender": "小明 @ 微信"})


def test_an_embedded_at_nickname_moves_through_sender_application():
    out = recover([], [box("小明 @ 微信 今天的货到了吗", 20, 150, 260, 170)])
    assert (out[0].name, out[0].extras) == ("今天的货到了吗 ", {"sender": "小明 @ 微信"})


def test_a_scene_line_missing_from_the_list_comes_back(scene_ocr):
    scene = ChatScene((Text("left", "老板在吗"), Text("right", "在的"), Text("left", "这件外套还有黑色的吗"),
                       Picture("left", seed=5)), width=640, origin=(10, 20))
    rendered = render(scene)
    boxes = cl.parse_rapidocr_result(scene_ocr.rows(rendered))
    truths = rendered.truth
    items = [item(t.text + " ", t.rect, side=t.side, kind=t.kind) for t in truths if t.text != "这件外套还有黑色的吗"]
    out = cl._recover_missing_message_items_from_ocr(items, boxes, origin=scene.origin, img_w=rendered.width,
                                                     image_bgr=rendered.bgr())
    added = [it for it in out if not any(it is orig for orig in items)]
    assert [it.name for it in added] == ["这件外套还有黑色的吗 "]
    missing = rendered.of_kind("message")[2]
    assert abs(added[0].rect[1] - missing.rect[1]) < 16 and added[0].side == "left"
