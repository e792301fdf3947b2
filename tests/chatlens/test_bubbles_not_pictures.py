"""Bubbles whose lines sit on a flat fill are never pictures: short text
bubbles, voice bubbles on both sides and dense paragraphs at large display
scales, which a picture's texture test alone would take for photos; and a
picture or video never swallows their text."""
from __future__ import annotations

import pytest

from scaled_chat import analysed_scaled
from scenes import ChatScene, Picture, Text, Video, Voice

DENSE = ("另外麻烦把上周的销售报表再发我一份，我要核对一下第三季度华东区的数据，"
         "还有华南区的退货明细也一起发我，谢谢大家的配合")
BUBBLES = ChatScene(key="bubbles", width=700, entries=(
    Picture("left", 180, 135, seed=7), Voice("left", 6), Voice("right", 12), Voice("right", 3),
    Text("left", "这批货下午三点前可以出库吗"), Text("left", DENSE), Text("right", "Z"), Text("right", "收到"),
    Video("right", duration="1:02", seed=5)))


def overlaps(a, b):
    return min(a[2], b[2]) > max(a[0], b[0]) and min(a[3], b[3]) > max(a[1], b[1])


@pytest.mark.parametrize("scale", [1.0, 1.25, 1.5, 1.75])
@pytest.mark.parametrize("avatars", [False, True])
def test_no_bubble_comes_out_as_a_picture(scale, avatars):
    shown, items = analysed_scaled(ChatScene(**{**BUBBLES.__dict__, "avatars": avatars}), scale)
    media = [it for it in items if it.kind in ("image", "video")]
    bubbles = [t for t in shown.truth if t.kind in ("message", "voice")]
    assert [t.text for t in bubbles if any(overlaps(m.rect, t.rect) for m in media)] == []
    assert sorted(m.kind for m in media) == ["image", "video"]


@pytest.mark.parametrize("scale", [1.5, 1.75])
def test_voice_bubbles_keep_their_length(scale):
    shown, items = analysed_scaled(BUBBLES, scale)
    voices = sorted((it.side, it.name.split()[1]) for it in items if it.kind == "voice")
    assert voices == [("left", '6"'), ("right", '12"'), ("right", '3"')]


def test_a_recovered_voice_length_is_a_voice_message():
    # Beside a picture avatar at 175 % the length line of a received voice is
    # found only by the late recovery from the OCR lines.
    scene = ChatScene(key="voice", width=640, avatars=True, entries=(
        Voice("left", 32, sender="何琳 @ 启明电子股份有限公司"), Text("right", "这个地址对吗")))
    _shown, items = analysed_scaled(scene, 1.75)
    assert [it.kind for it in items if '32"' in it.name] == ["voice"]


SHORT = ChatScene(key="short", width=620, entries=(
    Text("left", "对"), Text("right", "1"), Picture("left", 120, 90, seed=3), Text("left", "好")))


@pytest.mark.parametrize("scale", [1.0, 1.75])
@pytest.mark.parametrize("avatars", [False, True])
def test_a_short_bubble_the_rows_miss_is_no_picture(scale, avatars):
    # The engine often reads no line off a one-glyph bubble: the glyph's ink
    # in rows on the bubble's drawn fill keeps it from the pictures, while the
    # photo beside it stays one.
    from kestrix import chatlens as cl
    from scaled_chat import render_scaled
    from scenes.scoring import perfect_rows

    shown = render_scaled(ChatScene(**{**SHORT.__dict__, "avatars": avatars}), scale)
    rows = [r for r in perfect_rows(shown) if r[1] not in ("对", "1", "好")]
    _text, meta = cl.build_pseudo_tree(shown.image, rows, origin=shown.origin)
    media = [it for it in meta["items"] if it.kind in ("image", "video")]
    bubbles = [t for t in shown.truth if t.kind == "message"]
    assert [t.text for t in bubbles if any(overlaps(m.rect, t.rect) for m in media)] == []
    assert [m.kind for m in media] == ["image"]
