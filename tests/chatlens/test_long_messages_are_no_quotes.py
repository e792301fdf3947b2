"""Long messages whose glyphs' upright strokes line up down two lines, as
a quote's bar would stand: a quote's bar stands left of the quoted lines,
never within a line's text, so the message keeps its own text whole and
is no quote reply."""
from __future__ import annotations

from dataclasses import replace

import pytest

import kestrix.chatlens as cl
from scenes import Text, render
from scenes.generator import generate_scene
from scenes.scoring import perfect_rows

LONG_TEXTS = [
    (3076, "wide", "right",
     "预计两到三天可以上线，大家记得带上电脑，合同第5条的付款方式需要再确认一下，请各组负责人提前安排好人手，投影仪已经调试好了。"),
]


def in_the_look_of(seed: int, profile: str, *entries):
    return replace(generate_scene(seed, profile), entries=entries, height=None, scroll=None)


@pytest.mark.parametrize("seed, profile, side, text", LONG_TEXTS)
def test_a_long_message_keeps_its_text_and_is_no_quote(seed, profile, side, text, scene_ocr):
    shown = render(in_the_look_of(seed, profile, Text("left", "好的，我整理一下马上发你"), Text(side, text),
                                  Text("right", "收到")))
    for rows in (perfect_rows(shown), scene_ocr(shown)[0]):
        _text, meta = cl.build_pseudo_tree(shown.image, rows, origin=shown.origin)
        names = [it.name.strip() for it in meta["items"] if it.kind == "message"]
        assert not any("引用" in name for name in names)
        assert any(name.replace(" ", "").startswith(text[:12]) for name in names)


def test_a_quote_whose_quoted_glyphs_line_up_stays_a_quote():
    # The quoted line's strokes stand within the quote's panel, as a bar
    # would; the panel beside them keeps the quote.
    shown = render(generate_scene(1087, "wide"))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    names = [it.name.strip() for it in meta["items"] if it.kind == "message"]
    assert "？ 引用 王磊 的消息 : 客户那边确认了，按原计划走" in names
