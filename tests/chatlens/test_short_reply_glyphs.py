"""Short replies of Latin glyphs that an OCR engine reads as glyphs of the
same outline ("x" as "X", "!!!" as "ili" or "i1i") come out as drawn: the
reply's ink on its bubble tells a letter's case by its height and a stroke's
dot by where it stands.  Replies drawn in the other form stay as read."""
from __future__ import annotations

import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Text, Time, render
from scenes.scoring import perfect_rows

WENQUANYI, NOTO = "WenQuanYi Micro Hei", "Noto Sans CJK SC"


def misread(rows, drawn: str, reading: str):
    """The rows with the reply's line saying `reading` instead of `drawn`."""
    return [[corners, reading if text == drawn else text, score] for corners, text, score in rows]


def replies(items, side: str) -> list[str]:
    return [it.name.strip() for it in items if it.kind == "message" and it.side == side]


# (drawn, read, side, scale, face, JPEG quality)
CASES = [
    ("x", "X", "left", 1.0, NOTO, None),
    ("x", "X", "right", 1.0, NOTO, None),
    ("x", "X", "left", 2.0, WENQUANYI, None),
    ("X", "x", "left", 1.5, NOTO, None),
    ("s", "S", "right", 1.25, WENQUANYI, 85),
    ("!!!", "ili", "left", 1.25, WENQUANYI, None),
    ("!!!", "i1i", "right", 2.0, WENQUANYI, None),
    ("!!!", "11i", "left", 1.5, NOTO, 90),
    ("ii", "!!", "left", 1.75, NOTO, None),
]


@pytest.mark.parametrize("drawn, reading, side, scale, face, quality", CASES)
def test_a_short_reply_misread_as_glyphs_of_its_outline_comes_out_as_drawn(drawn, reading, side, scale, face,
                                                                          quality):
    scene = ChatScene(key=f"reply_glyphs_{side}", scale=scale, font=face, avatars=True, width=round(640 * scale),
                      jpeg_quality=quality,
                      entries=(Time("10:02"), Text("left", "下午三点开会，别迟到"), Text(side, drawn),
                               Text("right", "好的，我提前到")))
    shown = render(scene)
    _text, meta = cl.build_pseudo_tree(shown.image, misread(perfect_rows(shown), drawn, reading), mode="message",
                                       origin=shown.origin)
    assert drawn in replies(meta["items"], side)


@pytest.mark.parametrize("drawn", ["x", "X", "!!!", "OK", "K"])
def test_a_short_reply_read_right_stays_as_read(drawn):
    scene = ChatScene(key="reply_glyphs_right", scale=1.25, avatars=True, width=800,
                      entries=(Text("left", "报价单发你了"), Text("left", drawn), Text("right", drawn)))
    shown = render(scene)
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), mode="message", origin=shown.origin)
    assert replies(meta["items"], "left")[-1:] == [drawn]
    assert replies(meta["items"], "right")[-1:] == [drawn]
