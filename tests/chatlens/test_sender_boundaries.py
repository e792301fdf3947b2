"""Left nickname rows and the sender boundaries they set."""
import numpy as np
import pytest

import kestrix.chatlens as cl
from chat_items import box, item


def collect(items, boxes=None, img_w=1000, origin=(0, 0), image=None):
    return cl._collect_left_sender_boundaries(items, boxes, origin=origin, img_w=img_w, image_bgr=image)


def test_nothing_gives_no_boundaries():
    assert collect([], []) == []
    assert collect([], [box("张三 @ 微信", 10, 10, 120, 30)], img_w=0) == []


def test_empty_sender_row_gives_no_boundary():
    assert collect([item("", (0, 10, 100, 30), kind="sender")]) == []


def test_row_found_as_item_and_as_ocr_line_is_one_boundary():
    row = item("abc @ 微信", (10, 100, 150, 124))
    got = collect([row], [box("abc@微信", 10, 102, 150, 126)], origin=(0, 0))
    assert got == [("abc @ 微信", 100, 126)]


def test_ocr_rows_use_the_origin_and_the_left_column():
    boxes = [box("张三", 10, 50, 50, 70), box("@微信", 52, 51, 110, 71), box("李四 @ 微信", 700, 200, 800, 220)]
    assert collect([], boxes, origin=(5, 300)) == [("张三 @ 微信", 350, 371)]


@pytest.mark.parametrize("tops, count", [((100, 110, 120), 2), ((100, 115), 2), ((100, 114), 1)])
def test_merge_span(tops, count):
    rows = [item(f"甲{i} @ 微信", (0, t, 100, t + 20), kind="sender") for i, t in enumerate(tops)]
    got = collect(rows)
    assert len(got) == count
    if tops == (100, 110, 120):
        assert got[0][1:] == (100, 130) and got[1][1] == 120


def test_higher_rank_wins_a_merged_boundary():
    company = item("张三 @ 某某科技有限公司", (0, 100, 100, 120), kind="sender")
    marked = item("张三 @ 微信", (0, 105, 100, 125), kind="sender")
    assert collect([company, marked]) == [("张三 @ 微信", 100, 125)]
    assert collect([marked, company]) == [("张三 @ 微信", 100, 125)]
    unnamed = item("Bertu", (0, 100, 100, 120), kind="sender", sender="Bertu")
    assert collect([unnamed]) == []


@pytest.mark.parametrize("it, expected", [
    (item("abc @ 微信", (0, 0, 200, 30)), True),
    (item("abc @ 微信。", (0, 0, 200, 30)), True),
    (item("abc @ 微信", (0, 0, 200, 44)), True),
    (item("abc @ 微信", (0, 0, 200, 45)), False),
    (item("abc @ 微信", (0, 0, 480, 30)), True),
    (item("abc @ 微信", (0, 0, 481, 30)), False),
    (item("abc @ 微信", (0, 0, 200, 30), side="right"), False),
    (item("abc @ 微信", (0, 0, 200, 30), kind="sender"), False),
    (item("好", (0, 0, 200, 30)), False), (item("ok", (0, 0, 200, 30)), False),
    (item("a.pdf @ 微信", (0, 0, 200, 30)), False), (item("10:30", (0, 0, 200, 30)), False),
    (item("张三拍了拍 @ 微信", (0, 0, 200, 30)), False),
    (item("1234 @ 微信", (0, 0, 200, 30)), True),
    (item("张三 @ 某某科技有限公司", (0, 0, 200, 30)), True),
    (item("张" * 50 + " @ 微信", (0, 0, 200, 30)), False),
])
def test_left_nickname_row_items(it, expected):
    assert cl._looks_like_left_nickname_row_item(it) is expected


def test_nickname_row_on_a_bubble_is_message_text():
    img = np.full((100, 300, 3), 255, np.uint8)
    img[10:40, 10:200] = (60, 60, 60)
    it = item("abc @ 微信", (110, 210, 300, 240))
    assert cl._looks_like_left_nickname_row_item(it)
    assert not cl._looks_like_left_nickname_row_item(it, image_bgr=img, origin=(100, 200))


def test_sender_row_rects():
    rows = [item("张三 @ 微信", (0, 0, 100, 20)), item("你好", (0, 30, 100, 50)),
            item("x", (0, 60, 10, 70), kind="sender"), item("李四 @ 微信", (0, 80, 100, 100), side="right"),
            item("王五", (0, 110, 100, 130), role="sender_label")]
    assert cl._collect_sender_row_rects(rows) == [(0, 0, 100, 20), (0, 60, 10, 70), (0, 110, 100, 130)]


@pytest.mark.parametrize("msg, expected", [
    ((0, 124, 100, 160), True), ((0, 125, 100, 160), False), ((120, 100, 200, 110), True), ((0, 70, 10, 110), True),
])
def test_rows_share_a_line(msg, expected):
    assert cl._rows_share_sender_line(msg, (0, 100, 100, 120)) is expected


@pytest.mark.parametrize("msg, expected", [
    ((0, 118, 100, 160), True), ((0, 172, 100, 200), True), ((0, 117, 100, 160), False), ((0, 173, 100, 200), False),
])
def test_message_below_a_row(msg, expected):
    assert cl._message_sits_below_sender_row(msg, (0, 100, 100, 120)) is expected
    assert cl._message_sits_below_sender_row((0, 172, 100, 200), (0, 100, 100, 120), max_gap=52.0)
    assert not cl._message_sits_below_sender_row((0, 172, 100, 200), (0, 100, 100, 120), max_gap=51.5)


@pytest.mark.parametrize("name, expected", [
    ("好", False), ("ok", False), ("节", False), ("  ", False), ("y", False), ("张三 @ 微信", True), ("张三信", True),
    ("张三 @ 某某科技有限公司", True), ("张三", False),
])
def test_boundary_names(name, expected):
    assert cl._is_valid_sender_boundary_name(name) is expected


@pytest.mark.parametrize("name, rank", [
    ("Bertu @ 微信", (160, 10)), ("张三", (20, 2)), ("Bertu", (0, 5)), ("张三 @ 某某有限公司", (60, 11)),
])
def test_boundary_rank(name, rank):
    assert cl._sender_boundary_rank(name) == rank
