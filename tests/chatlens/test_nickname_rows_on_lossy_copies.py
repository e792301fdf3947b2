"""Nickname rows in lossy copies and rows read twice: a pale row drawn tight
over its bubble in a JPEG copy, whose faint noise reaches down to the
bubble, is still told by the background round its glyphs; a narrow first
capital the engine lost ("asonXu" for "JasonXu") is read again; a row whose
joiner one crop reading lost takes it from the reading of its twin; and a
row read twice at one place (the page's box and a crop reading's) is one
name, not the name twice."""
from __future__ import annotations

import pytest

import kestrix.chatlens as cl
from chat_items import box
from scenes import render
from scenes.generator import generate_scene


def unspaced(text: str) -> str:
    return "".join(text.split())


def left_senders(items) -> dict[str, str]:
    return {unspaced(it.name): unspaced(it.extras.get("sender", "")) for it in items
            if it.kind == "message" and it.side == "left"}


# (the boxes of one line as (text, x1, x2), the name they make)
TWICE_READ_LINES = [
    ([("赵一鸣@蓝海国际物流有限公司", 121, 554), ("赵一鸣@蓝海国际物流有限公司", 123, 550)], "赵一鸣 @ 蓝海国际物流有限公司"),
    ([("JasonXu@远景科技", 48, 163), ("asonXu", 52, 110)], "JasonXu@远景科技"),
    # Boxes that touch, or stand apart, are pieces of their own.
    ([("行政-周杰", 51, 106), ("@某某新材料", 98, 178)], "行政-周杰@某某新材料"),
    ([("张三", 0, 30), ("张三", 40, 70)], "张三 张三"),
]


@pytest.mark.parametrize("parts, name", TWICE_READ_LINES)
def test_a_row_read_twice_at_one_place_is_one_name(parts, name):
    line = [box(text, x1, 0, x2, 20) for text, x1, x2 in parts]
    assert cl._join_sender_line_boxes(line) == name


# Crowded group chats of the members draw (the real engine's rows).
# (seed, the left messages and the senders they must come out with)
ENGINE_SCENES = [
    # Pale rows in a JPEG copy at 100 %: the upper "张三-Sales @ 微信" row's
    # box reaches its bubble and the engine lost "张三-" (and the joiner in
    # both crop readings of that row, which its twin's reading holds); the
    # engine lost the "J" of "JasonXu".
    (1077, {"收到，我会准时到": "张三-Sales@微信", "收": "JasonXu@远景科技", "嗯": "张三-Sales@微信"}),
    # A name drawn twice at 250 % read once on the page and again by a crop
    # reading at the lower row.
    (1063, {"(笑)": "赵一鸣@蓝海国际物流有限公司"}),
]


@pytest.mark.parametrize("seed, wanted", ENGINE_SCENES)
def test_members_of_crowded_chats_are_named_whole(scene_ocr, seed, wanted):
    shown = render(generate_scene(seed, "members"))
    rows, _elapsed = scene_ocr(shown)
    _text, meta = cl.build_pseudo_tree(shown.image, rows, mode="message", origin=shown.origin)
    named = left_senders(meta["items"])
    assert {text: named.get(text) for text in wanted} == wanted
