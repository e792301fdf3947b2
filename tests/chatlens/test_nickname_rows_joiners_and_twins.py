"""Nickname rows an OCR engine read whole but not right, in a face whose
small sizes it reads less surely: a joiner it dropped between a nickname's
words ("采购黄晓明" for "采购-黄晓明") is read again where the row's ink
shows the joiner's stroke, and a name drawn twice is one name: a row that
was read again gives its reading to the other rows of the same ink that the
page read as it, and a glyph that crop readings see otherwise is no
correction where two rows of the same ink were read alike on the page."""
from __future__ import annotations

import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Text, Time, render
from scenes.fonts import ZENHEI_FAMILY
from scenes.generator import generate_scene
from scenes.scoring import perfect_rows


def unspaced(text: str) -> str:
    return "".join(text.split())


def senders(items) -> list[tuple[str, str]]:
    return [(unspaced(it.name), unspaced(it.extras.get("sender", ""))) for it in items
            if it.kind == "message" and it.side == "left"]


def chat(member: str, scale: float, face: str, twice: bool, quality=None):
    entries = [Time("09:30"), Text("left", "合同的盖章版已经寄出", sender=member), Text("right", "收到，谢谢")]
    if twice:
        entries += [Text("left", "质检报告明天出来", sender="刘洋 @ 微信"),
                    Text("left", "周五之前能给个初稿吗", sender=member)]
    scene = ChatScene(key="joiner_rows", entries=tuple(entries), avatars=True, scale=scale, font=face,
                      width=round(640 * scale), jpeg_quality=quality)
    return render(scene)


def read_as(rows, drawn: str, reading: str, score: float):
    """The rows with each line that says `drawn` saying `reading` instead, at `score`."""
    return [[corners, reading, score] if text == drawn else [corners, text, s] for corners, text, s in rows]


def expected(shown) -> list[tuple[str, str]]:
    return [(unspaced(t.text), unspaced(t.sender)) for t in shown.truth if t.kind == "message" and t.side == "left"]


def both_trees(shown, rows):
    _text, pseudo = cl.build_pseudo_tree(shown.image, rows, mode="message", origin=shown.origin)
    _text, flat = cl.build_ocr_flat_tree(rows, origin=shown.origin, image_size=shown.image.size,
                                        image_obj=shown.image)
    return {"pseudo": pseudo["items"], "flat": flat["items"]}


# (nickname, its reading without the joiner, scale, face, drawn twice)
DROPPED_JOINERS = [
    ("KevinLiu2024-华东区销售总监 @ 某某新材料科技有限公司", "KevinLiu2024华东区销售总监@某某新材料科技有限公司", 1.25,
     ZENHEI_FAMILY, False),
    ("采购-黄晓明 @ 某某新材料科技有限公司", "采购黄晓明@某某新材料科技有限公司", 1.25, ZENHEI_FAMILY, True),
    ("华东区-司马光明 @ 星河科技", "华东区司马光明@星河科技", 1.0, ZENHEI_FAMILY, True),
    ("Tony-Sales @ 远景科技", "TonySales@远景科技", 1.5, "WenQuanYi Micro Hei", False),
]


@pytest.mark.parametrize("member, reading, scale, face, twice", DROPPED_JOINERS)
def test_a_joiner_the_engine_dropped_from_a_nickname_row_is_read_again(member, reading, scale, face, twice):
    shown = chat(member, scale, face, twice)
    rows = read_as(perfect_rows(shown), member, reading, 1.0)
    for tree, items in both_trees(shown, rows).items():
        assert senders(items) == expected(shown), tree


# A row with no joiner keeps its reading whatever crop readings say of its
# glyphs where another row of its ink was read alike on the page.
@pytest.mark.parametrize("member, scale, face", [
    ("司马光明@某某新材料科技有限公司", 1.5, "WenQuanYi Micro Hei"),
    ("王Sir @ 华远贸易有限公司", 1.0, ZENHEI_FAMILY),
    ("陈小雨 @ 微信", 1.0, ZENHEI_FAMILY),
])
def test_a_name_drawn_twice_and_read_alike_on_the_page_keeps_its_reading(member, scale, face):
    shown = chat(member, scale, face, twice=True, quality=90)
    rows = read_as(perfect_rows(shown), member, member, 0.98)
    for tree, items in both_trees(shown, rows).items():
        assert senders(items) == expected(shown), tree


# A chat of the wide draw where the crop readings of the upper row agree on
# "同马光明" while the page read both rows "司马光明" (the real engine's rows).
def test_a_name_drawn_twice_keeps_the_reading_both_rows_had_on_the_page(scene_ocr):
    shown = render(generate_scene(3053))
    rows, _elapsed = scene_ocr(shown)
    _text, meta = cl.build_pseudo_tree(shown.image, rows, mode="message", origin=shown.origin)
    named = [sender for text, sender in senders(meta["items"]) if text == "?"]
    assert named == ["司马光明@某某新材料科技有限公司"]


def read_once_as(rows, drawn: str, reading: str, which: int):
    """The rows with the `which`-th line (from the top) that says `drawn` saying `reading` instead."""
    at = [i for i, (_corners, text, _s) in enumerate(rows) if text == drawn]
    out = [list(row) for row in rows]
    out[at[which]][1] = reading
    return out


# A name drawn twice, one row read whole and the other with a glyph less
# (its joiner) or more (one the engine made up): the lost joiner comes back
# from the row read whole, and a row read right takes no made-up glyph.
# (nickname, the other reading, which row reads so, the rows that must come out right)
TWIN_READINGS = [
    ("上海华远贸易-采购部王经理 @ 微信", "上海华远贸易采购部王经理 @ 微信", 1, (0, 1)),
    ("Amy_陈2号 @ 星河传媒有限公司", "Amy_陈(2号 @ 星河传媒有限公司", 0, (1,)),
]


@pytest.mark.parametrize("member, reading, which, right", TWIN_READINGS)
def test_a_name_drawn_twice_takes_the_reading_of_its_whole_row(member, reading, which, right):
    shown = chat(member, 1.25, "Noto Sans CJK SC", twice=True, quality=80)
    rows = read_once_as(perfect_rows(shown), member, reading, which)
    for tree, items in both_trees(shown, rows).items():
        named = [sender for _text, sender in senders(items) if sender != unspaced("刘洋 @ 微信")]
        assert [named[i] for i in right] == [unspaced(member)] * len(right), tree


# A crowded chat of the nicknames draw, pale rows in a JPEG copy at 125 %:
# the real engine read one of a member's three rows with its joiner and two
# without it, and crop readings of those two drop it too.
def test_a_joiner_one_row_of_a_name_was_read_with_comes_back_to_its_twins(scene_ocr):
    shown = render(generate_scene(3031, "nicknames"))
    rows, _elapsed = scene_ocr(shown)
    for tree, items in both_trees(shown, rows).items():
        named = [sender for _text, sender in senders(items) if sender.replace("-", "") == "上海华远贸易采购部王经理@微信"]
        assert named == ["上海华远贸易-采购部王经理@微信"] * 3, tree
