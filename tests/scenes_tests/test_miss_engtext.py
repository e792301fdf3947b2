"""The totals that tell how a text item's text or kind went wrong."""
from __future__ import annotations

import pytest

from scenes import ChatScene, Text, render
from scenes.miss_engtext import engtext_fates, how_text_differs
from scenes.model import Truth
from scenes.scoring import Scored, perfect_rows

LINES = ["明天上午九点开会", "请大家准时参加", "带上电脑"]


@pytest.mark.parametrize("read, truth, lines, how", [
    ("请大家准时参加带上电脑", "".join(LINES), LINES, "first line lost"),
    ("明天上午九点开会请大家准时参加", "".join(LINES), LINES, "last line lost"),
    ("明天上午九点开会带上电脑", "".join(LINES), LINES, "middle line lost"),
    ("天上午九点开会", "明天上午九点开会", (), "a glyph lost at the start (CJK)"),
    ("好的收到", "好的收到！", (), "a glyph lost at the end (punctuation or emoji)"),
    ("A好的收到", "好的收到", (), "a glyph added at the start (Latin or digit)"),
    ("王经理好的收到了没问题", "好的收到了没问题", (), "text added at the start (CJK)"),
    ("订单号1O2", "订单号102", (), "Latin or digit glyphs misread"),
    ("好的,收到", "好的，收到", (), "punctuation or emoji glyphs misread"),
    ("", "好的", (), "read empty"),
])
def test_a_read_text_is_told_by_how_it_differs_from_the_truth(read, truth, lines, how):
    assert how_text_differs(read, truth, lines) == how


def test_messages_read_as_another_kind_are_told_by_what_they_held():
    truth = [Truth("message", "left", "", "这件￥128包邮", (0, 0, 200, 40), {"lines": ("这件￥128包邮",)}),
             Truth("message", "right", "", "报价单.pdf 1.2M", (0, 50, 200, 120), {"file_name": "报价单.pdf"}),
             Truth("message", "left", "", "好的收到", (0, 130, 200, 170), {"lines": ("好的", "收到")})]
    predicted = [Scored("transfer", "left", "", "￥128", (0, 0, 200, 40)),
                 Scored("media", "right", "", "报价单.pdf", (0, 50, 200, 120)),
                 Scored("message", "left", "", "好的", (0, 130, 200, 170))]
    assert engtext_fates(predicted, truth) == {
        "message read as transfer: an amount, received fill, 1 line": 1,
        "extra transfer over a message: an amount, received fill, 1 line": 1,
        "message read as media: a file card, own fill, 1 line": 1,
        "extra media over a message: a file card, own fill, 1 line": 1,
        "message wrong text: last line lost, 2 lines": 1}


THREE_LINES = "明天上午九点开会\n请大家准时参加\n带上电脑"


def _shown(scene, kind="message"):
    return [Scored(t.kind, t.side, t.sender, t.text, tuple(t.rect)) for t in scene.of_kind(kind)]


def _band_of(scene, line):
    ox, oy = scene.origin
    x1, y1, x2, y2 = next(tb.rect for tb in scene.text_boxes if tb.text == line)
    return (x1 + ox, y1 + oy, x2 + ox, y2 + oy)


@pytest.mark.parametrize("rows_kept, taker, fate", [
    (2, None, "the line 3-8 glyphs, not read by the engine"),
    (3, None, "the line 3-8 glyphs, read by the engine, in no item"),
    (3, "image", "the line 3-8 glyphs, read by the engine, in another image"),
])
def test_a_lost_last_line_is_told_by_its_length_and_where_the_engines_row_went(rows_kept, taker, fate):
    scene = render(ChatScene((Text("left", THREE_LINES),)))
    message = _shown(scene)[0]
    first, second, last = (_band_of(scene, line) for line in THREE_LINES.split("\n"))
    predicted = [Scored("message", "left", "", "明天上午九点开会请大家准时参加",
                        (message.rect[0], message.rect[1], message.rect[2], second[3]))]
    if taker:
        predicted.append(Scored(taker, "left", "", "图片", last))
    rows = perfect_rows(scene)[:rows_kept]
    how = {key.split(": ", 1)[1]: n for key, n in engtext_fates(predicted, scene.truth, scene, rows).items()
           if key.startswith("message ")}
    assert how == {"last line lost, 3 lines": 1, f"last line lost, {fate}": 1}


@pytest.mark.parametrize("picture, edge", [
    ("bubble", "on the bubble's edges"),
    ("wider", "reaching past the bubble"),
    ("glyph", "inside the bubble"),
])
def test_a_short_reply_read_as_a_picture_is_told_by_its_bubble_and_the_pictures_rect(picture, edge):
    scene = render(ChatScene((Text("left", "666"),)))
    bubble = _shown(scene)[0].rect
    rect = {"bubble": bubble, "wider": (bubble[0] - 60, bubble[1] - 10, bubble[2], bubble[3] + 10),
            "glyph": _band_of(scene, "666")}[picture]
    fates = engtext_fates([Scored("image", "left", "", "图片", rect)], scene.truth, scene)
    told = [f for f in fates if f.startswith("message read as image: digits, received fill, 1 line, bubble ")]
    assert len(told) == 1 and told[0].endswith(edge)
    assert "of its ink tall" in told[0]
