"""Sender assignment below nickname rows and the rect trims around them."""
import pytest

import kestrix.chatlens as cl
from chat_items import box, item

MSG = (10, 100, 300, 200)


def assign(it, *bounds):
    (out,) = cl._assign_sender_by_boundaries([it], list(bounds))
    return out


def test_no_boundaries_changes_nothing():
    items = [item("你好", MSG)]
    assert cl._assign_sender_by_boundaries(items, []) == items
    assert cl._trim_left_items_below_sender_rows(items, [], origin=(0, 0)) == items


@pytest.mark.parametrize("bound, rect", [
    (("a", 60, 80), MSG), (("b", 95, 112), (10, 115, 300, 200)), (("c", 105, 130), (10, 133, 300, 200)),
])
def test_assignment_lifts_the_top_below_the_row(bound, rect):
    out = assign(item("你好", MSG), bound)
    assert (out.extras["sender"], out.rect) == (bound[0], rect)


def test_assignment_rules():
    assert "sender" not in assign(item("你好", MSG), ("d", 109, 120)).extras
    assert assign(item("你好", MSG), ("a", 60, 80), ("c", 105, 130)).extras["sender"] == "c"
    short = assign(item("你好", (10, 100, 300, 150)), ("c", 105, 130))
    assert (short.extras["sender"], short.rect) == ("c", (10, 100, 300, 150))
    assert assign(item("你好", MSG, sender="old"), ("a", 60, 80)).extras["sender"] == "a"
    assert "sender" not in assign(item("你好", (10, -100, 300, -50)), ("neg", -120, -110)).extras
    first = assign(item("你好", MSG), ("p", 60, 80), ("q", 70, 80))
    assert first.extras["sender"] == "p"


def test_assignment_skips_rows_and_other_sides():
    row = item("张三 @ 微信", (10, 60, 200, 80))
    right = item("你好", MSG, side="right")
    notice = item("10:30", MSG, kind="time")
    assert cl._assign_sender_by_boundaries([row, right, notice], [("a", 60, 80)]) == [row, right, notice]


@pytest.mark.parametrize("rect, expected", [
    ((10, 90, 300, 130), (10, 103, 300, 130)), ((10, 102, 300, 130), (10, 102, 300, 130)),
    ((10, 90, 300, 123), (10, 90, 300, 123)), ((10, 90, 300, 124), (10, 103, 300, 124)),
])
def test_trim_below(rect, expected):
    assert cl._trim_item_rect_below_sender_abs(item("x", rect), sender_bottom_abs=100).rect == expected
    assert cl._trim_item_rect_below_sender_abs(item("x", rect), sender_bottom_abs=0).rect == rect


@pytest.mark.parametrize("top, expected", [
    (300, (10, 100, 300, 298)), (132, (10, 100, 300, 500)), (133, (10, 100, 300, 131)), (498, (10, 100, 300, 500)),
    (0, (10, 100, 300, 500)),
])
def test_trim_above(top, expected):
    it = item("x", (10, 100, 300, 500), note=1)
    out = cl._trim_item_rect_above_next_sender_abs(it, sender_top_abs=top)
    assert out.rect == expected and out.extras == {"note": 1}


def test_next_row_from_the_boundaries():
    it = item("x", (10, 100, 300, 500))
    tops = lambda *ts: [("s", t, t + 20) for t in ts]
    assert cl._next_sender_top_inside_item(it, tops(140, 494), origin=(0, 0)) == 0
    assert cl._next_sender_top_inside_item(it, tops(141), origin=(0, 0)) == 141
    assert cl._next_sender_top_inside_item(it, tops(493), origin=(0, 0)) == 493
    assert cl._next_sender_top_inside_item(it, tops(300, 200), origin=(0, 0)) == 200


def test_next_row_from_ocr_lines():
    it = item("x", (10, 100, 300, 500))
    low = [box("张三 @ 微信", 20, 350, 150, 370)]
    assert cl._next_sender_top_inside_item(it, [], origin=(0, 0), boxes=low, img_w=1000) == 350
    upper_half = [box("张三 @ 微信", 20, 150, 150, 170)]   # above the interior margin and the lower half
    assert cl._next_sender_top_inside_item(it, [], origin=(0, 0), boxes=upper_half, img_w=1000) == 0
    assert cl._next_sender_top_inside_item(it, [], origin=(0, 0), boxes=low, img_w=0) == 0
    # Screen and local y differ by the origin.
    assert cl._next_sender_top_inside_item(item("x", (10, 1100, 300, 1500)), [], origin=(0, 1000),
                                           boxes=low, img_w=1000) == 1350


def test_trim_pass():
    bounds = [("张三 @ 微信", 60, 80), ("李四 @ 微信", 300, 320)]
    row = item("张三 @ 微信", (10, 60, 200, 80))
    msg = item("你好", (10, 70, 300, 400))
    kept = item("在吗", (10, 322, 300, 380), sender="王五 @ 微信")
    right = item("好", (600, 70, 900, 100), side="right")
    out = cl._trim_left_items_below_sender_rows([row, msg, kept, right], bounds, origin=(0, 0))
    assert [it.name for it in out] == ["你好", "在吗", "好"]
    assert out[0].rect == (10, 83, 300, 298) and out[0].extras["sender"] == "张三 @ 微信"
    assert out[1].extras["sender"] == "王五 @ 微信"
    assert out[2] == right


@pytest.mark.parametrize("gap, heads", [(6, True), (7, False)])
def test_heading_row_may_end_just_above(gap, heads):
    msg = item("你好", (10, 100, 300, 140))
    out = cl._trim_left_items_below_sender_rows([msg], [("张三 @ 微信", 70, 100 - gap)], origin=(0, 0))
    assert ("sender" in out[0].extras) is heads


def test_trim_pass_runs_with_ocr_lines_alone_and_drops_rows():
    row = item("张三 @ 微信", (10, 60, 200, 80))
    assert cl._trim_left_items_below_sender_rows([row], [], origin=(0, 0), boxes=[box("x", 0, 0, 1, 1)]) == []


def test_media_top_strip_deepens_the_trim_and_names_the_sender():
    pic = item("图片", (10, 100, 300, 400), kind="image")
    boxes = [box("王五 @ 微信", 20, 104, 150, 124)]
    (out,) = cl._trim_left_items_below_sender_rows([pic], [], origin=(0, 0), boxes=boxes, img_w=1000)
    assert out.rect == (10, 127, 300, 400) and out.extras["sender"] == "王五 @ 微信"
