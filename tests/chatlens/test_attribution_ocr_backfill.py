"""Sender back-fill from OCR nickname lines, and pictures cut below a nickname line they swallowed."""
import pytest

import kestrix.chatlens as cl
from attribution_builders import box, item, senders

W = 600
ORIGIN = (0, 100)
WANG = "王芳 @ 微信"
CHEN = "陈静 @ 微信"


def screen(x1, y1, x2, y2):
    return (x1, y1 + ORIGIN[1], x2, y2 + ORIGIN[1])


def backfill(items, boxes):
    return cl._backfill_sender_from_ocr_boxes(items, boxes, origin=ORIGIN, img_w=W)


@pytest.mark.parametrize("boxes", [None, []])
def test_without_boxes_the_list_itself_comes_back(boxes):
    items = [item("你好")]
    assert backfill(items, boxes) is items


def test_other_sides_rows_and_unchanged_items_are_the_same_objects():
    items = [item("好的", side="right"), item("", side="", rect=screen(10, 0, 50, 10)),
             item("10:30", side="center", kind="time"), item(WANG, kind="sender"),
             item("今天到", rect=screen(10, 300, 200, 340))]
    out = backfill(items, [box("无关的话", 400, 10, 500, 30)])
    assert all(a is b for a, b in zip(out, items))


def gap_scene(own_sender):
    """Two left messages with a nickname line in the 60 px gap between them."""
    items = [item("上一条", rect=screen(10, 40, 300, 80)),
             item("明天见", rect=screen(10, 140, 300, 180), **({"sender": own_sender} if own_sender else {}))]
    return items, [box("王芳@微信", 10, 96, 120, 112)]


def test_the_gap_nickname_overwrites_any_sender():
    items, boxes = gap_scene("李雷")
    assert senders(backfill(items, boxes)) == ["", WANG]


def test_a_message_already_carrying_the_gap_nickname_is_the_same_object():
    items, boxes = gap_scene(WANG)
    assert backfill(items, boxes)[1] is items[1]


@pytest.mark.parametrize("name, expected", [("明天见", WANG), ("王：明天见", CHEN)])
def test_the_line_above_replaces_a_sender_only_when_plausible(name, expected):
    first = item(name, rect=screen(10, 140, 300, 180), sender=CHEN)
    out = backfill([first], [box("王芳@微信", 10, 120, 120, 136)])
    assert out[0].extras["sender"] == expected


class TestMediaTopStrip:
    LINE = box("王芳@微信", 14, 104, 120, 118)

    def test_picture_takes_the_nickname_and_starts_below_it(self):
        pic = item("", rect=screen(10, 100, 200, 260), kind="image")
        out = backfill([pic], [self.LINE])
        assert out[0].extras["sender"] == WANG
        assert out[0].rect == screen(10, 121, 200, 260)      # 118 + 3, in screen pixels

    def test_a_picture_keeps_its_own_sender_but_is_still_cut(self):
        pic = item("", rect=screen(10, 100, 200, 260), kind="image", sender=CHEN)
        out = backfill([pic], [self.LINE])
        assert out[0].extras["sender"] == CHEN and out[0].rect == screen(10, 121, 200, 260)
        assert pic.rect == screen(10, 100, 200, 260)
