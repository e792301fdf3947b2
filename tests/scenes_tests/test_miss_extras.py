"""The scorer's totals on second pieces tell what lies between a piece and
the piece paired with the truth (one bubble's fill, or the background of a
gap between two bubbles), which part of the truth's text a piece reads,
and whether the truth is a quote reply."""
from __future__ import annotations

import pytest

from scenes import ChatScene, Text, render
from scenes.miss_extras import _between_facet, _piece_text_facet, _truth_form_facet
from scenes.scoring import Scored
from scenes.style import DEFAULT_PALETTE

# The look's colours are [b, g, r].
LOOK = {"background": list(DEFAULT_PALETTE.background[::-1]),
        "received_fill": list(DEFAULT_PALETTE.received.fill[::-1]), "noise": 0.0}


def _line_pieces(shown, upper_line, lower_line):
    """Two pieces as a reader would cut them: the rects of two text lines."""
    boxes = {b.text: b.rect for b in shown.text_boxes}
    return (Scored("message", "left", "", upper_line, tuple(boxes[upper_line])),
            Scored("message", "left", "", lower_line, tuple(boxes[lower_line])))


# (the entries, the upper line, the lower line, what lies between them)
@pytest.mark.parametrize("entries, upper, lower, between", [
    ((Text("left", "通知\n\n明天上午的会议改到十点了"),), "通知", "明天上午的会议改到十点了", "fill"),
    ((Text("left", "通知"), Text("left", "明天上午的会议改到十点了")), "通知", "明天上午的会议改到十点了",
     "fill>background>fill"),
])
def test_what_lies_between_two_pieces(entries, upper, lower, between):
    shown = render(ChatScene(width=700, key="pieces", entries=entries))
    rgb = shown.rgb()
    a, b = _line_pieces(shown, upper, lower)
    assert _between_facet(rgb, a, b, shown.origin, LOOK) == f"between the pieces: {between}"


@pytest.mark.parametrize("piece, whole, facet", [
    ("通知", "通知明天上午的会议改到十点了", "text: the truth's start"),
    ("改到十点了", "通知明天上午的会议改到十点了", "text: the truth's end"),
    ("会议", "通知明天上午的会议改到十点了", "text: a part of the truth's"),
    ("我通知", "通知明天上午的会议改到十点了", "text: other"),
    ("", "通知", "text: none"),
    ("通知", "通知", "text: the truth's whole"),
])
def test_which_part_of_the_truth_a_piece_reads(piece, whole, facet):
    assert _piece_text_facet(piece, whole) == facet


@pytest.mark.parametrize("truth_text, piece, facet", [
    ("哦 引用 郑浩 的消息 : 发票已经开好了", "郑浩:", "truth's form: a quote, the piece ends in a colon"),
    ("各位： 明天放假", "各位：", "truth's form: plain, the piece ends in a colon"),
    ("各位 明天放假", "各位", "truth's form: plain"),
])
def test_the_truths_form(truth_text, piece, facet):
    truth = Scored("message", "left", "", truth_text, (0, 0, 10, 10))
    assert _truth_form_facet(truth, piece) == facet
