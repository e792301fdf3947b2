"""Overlapping media, layout sides and the left media column."""
import pytest

import kestrix.chatlens as cl
from chat_items import item


def pic(rect, kind="image", name="图片"):
    return item(name, rect, kind=kind, class_name="Vodizu::ChatBubbleReferItemView")


# --- overlapping media ---------------------------------------------------------
@pytest.mark.parametrize("a, b, kind_b, survivors", [
    ((0, 0, 100, 100), (0, 0, 100, 100), "image", [0]),
    ((0, 0, 100, 100), (0, 30, 100, 70), "image", [0]),
    ((0, 0, 100, 100), (30, 30, 60, 60), "image", [0, 1]),
    ((0, 0, 100, 100), (0, 0, 100, 40), "image", [0, 1]),
    ((0, 0, 100, 100), (70, 0, 170, 100), "image", [0]),
    ((0, 0, 100, 100), (80, 0, 180, 100), "image", [0, 1]),
    ((0, 0, 100, 100), (30, 15, 130, 115), "image", [0, 1]),
    ((0, 0, 100, 100), (0, 20, 110, 115), "video", [1]),
    ((0, 0, 100, 100), (0, 0, 100, 100), "media", [0, 1]),
])
def test_overlapping_media_pairs(a, b, kind_b, survivors):
    items = [pic(a), pic(b, kind=kind_b)]
    out = cl._merge_overlapping_media_items(items)
    assert [items.index(it) for it in out] == survivors
    assert all(any(it is orig for orig in items) for it in out)
    if survivors == [0, 1]:
        assert out is items


def test_a_large_picture_drops_several_fragments_and_text_is_untouched():
    text = item("你好", (0, 40, 100, 60))
    items = [pic((0, 0, 100, 100)), text, pic((0, 30, 100, 70)), pic((0, 20, 100, 80))]
    out = cl._merge_overlapping_media_items(items)
    assert out == [items[0], text]


# --- layout sides --------------------------------------------------------------
ORIGIN = (100, 20)
W = 1000


def local(x1, x2, y1=100, y2=130):
    return (x1 + ORIGIN[0], y1 + ORIGIN[1], x2 + ORIGIN[0], y2 + ORIGIN[1])


def sides(items):
    return cl._normalize_layout_sides(items, origin=ORIGIN, img_w=W)


def test_width_zero_returns_the_list_itself():
    items = [item("x", local(10, 50), side="right", sender="a")]
    assert cl._normalize_layout_sides(items, origin=ORIGIN, img_w=0) is items
    assert sides([]) == []


def test_a_time_read_as_a_message_becomes_a_time_row():
    out = sides([item("12:30 ", local(10, 80), sender="甲 @ 微信", aid="a1")])[0]
    assert (out.name, out.kind, out.side, out.class_name, out.aid) == ("12:30 ", "time", "", "Vodizu::ChatItemView", "a1")
    assert out.extras == {}
    assert sides([item("昨天 18:05", local(400, 600))])[0].kind == "time"


@pytest.mark.parametrize("kind, span, side, keeps_sender", [
    ("message", (10, 990), "left", True),
    ("voice", (10, 990), "center", False),
    ("voice", (450, 550), "center", False),
    ("image", (10, 990), "left", True),
    ("image", (500, 990), "right", False),
    ("video", (450, 550), "left", True),
    ("message", (650, 860), "right", False),
    ("message", (600, 800), "center", False),
    ("message", (100, 300), "left", True),
    ("system", (0, 100), "center", False),
    ("", (10, 200), "left", True),
])
def test_sides_by_kind(kind, span, side, keeps_sender):
    out = sides([item("文字", local(*span), kind=kind, sender="甲 @ 微信")])[0]
    assert out.side == side and ("sender" in out.extras) is keeps_sender
    assert out.kind == (kind or "message")


def test_sides_never_change_the_input_and_run_twice_alike():
    items = [item("文字", local(600, 800), sender="甲 @ 微信"), item("", local(400, 600), kind="system", class_name="")]
    once = sides(items)
    assert items[0].extras == {"sender": "甲 @ 微信"} and items[0].side == "left"
    assert once[1].class_name == "Vodizu::ChatItemView"
    assert sides(once) == once


# --- left media column ---------------------------------------------------------
def test_left_media_snap_to_the_bubble_column():
    msgs = [item("a", local(40, 200)), item("b", local(42, 200)), item("c", local(300, 400))]
    far = pic(local(120, 320))
    near = pic(local(78, 278))
    right = item("图片", local(600, 990), kind="image", side="right")
    items = msgs + [far, near, right]
    assert cl._infer_chat_bubble_left_x(items, origin=ORIGIN, img_w=800) == 42.0
    out = cl._snap_left_media_to_chat_column(items, origin=ORIGIN, img_w=800)
    assert out[3].rect == local(40, 240) and out[3].side == "left" and out[3] is not far
    assert [out[i] is items[i] for i in (0, 1, 2, 4, 5)] == [True] * 5


@pytest.mark.parametrize("edges, column", [([40, 44], 44.0), ([1, 1], 1.0), ([300], None)])
def test_column_x_is_the_upper_median(edges, column):
    items = [item("m", local(x, x + 100)) for x in edges]
    assert cl._infer_chat_bubble_left_x(items, origin=ORIGIN, img_w=800) == column


def test_column_below_2_snaps_to_the_origin_and_zero_width_stays_1px():
    items = [item("m", local(1, 100)), pic(local(300, 300))]
    out = cl._snap_left_media_to_chat_column(items, origin=ORIGIN, img_w=800)
    assert out[1].rect == (ORIGIN[0], ORIGIN[1] + 100, ORIGIN[0] + 1, ORIGIN[1] + 130)


def test_no_column_returns_the_list_itself():
    items = [pic(local(300, 500)), item("m", local(600, 700), side="right")]
    assert cl._snap_left_media_to_chat_column(items, origin=ORIGIN, img_w=800) is items
    assert cl._snap_left_media_to_chat_column(items, origin=ORIGIN, img_w=0) is items


@pytest.mark.parametrize("cx, img_w, edges, side", [
    (500, 1000, {}, "right"), (499, 1000, {}, "left"), (3, 0, {}, "right"),
    (510, 1000, {"lx1": 30, "lx2": 990}, "left"), (510, 1000, {"lx1": 400, "lx2": 990}, "right"),
    (510, 1000, {"lx1": 400, "lx2": 800}, "left"),
])
def test_media_side_from_x(cx, img_w, edges, side):
    assert cl._media_side_from_x(cx, img_w, **edges) == side
