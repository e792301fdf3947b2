"""The totals that tell how a text item's text or kind went wrong."""
from __future__ import annotations

import pytest

from scenes.miss_engtext import engtext_fates, how_text_differs
from scenes.model import Truth
from scenes.scoring import Scored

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
