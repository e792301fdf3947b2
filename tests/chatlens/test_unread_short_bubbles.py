"""Short replies whose one line the page OCR did not read ("2", "?", "666",
"12"), in bubbles of every fill, at high scales and in JPEG copies: the ink
of a "?" parts its dot from its stroke, a JPEG copy leaves rows of faint
ringing round the glyphs and smears a green or blue fill and the bubble's
edge into the background.  The bubble is still one line of ink on a
bubble's fill, a text message read in its bubble, never a picture."""
from __future__ import annotations

import random

import pytest

import kestrix.chatlens as cl

from scenes import ChatScene, Text, render
from scenes.random_looks import is_green, wide_palette
from scenes.scoring import perfect_rows

# (the reply, its side, the display scale, the JPEG quality, the palette's draw)
REPLIES = [
    ("2", "right", 1.5, 86, 1),
    ("?", "left", 2.0, 80, 2),
    ("666", "left", 1.75, 75, 5),
    ("12", "right", 1.5, 80, 3),
    ("1", "right", 1.25, 78, 4),
]


def reply_scene(reply, side, scale, quality, palette_seed) -> ChatScene:
    entries = (Text("left", "明天的会议谁能参加？回复1"), Text("right", "样品今天能寄出吗"),
               Text(side, reply), Text("left", "好的，我整理一下马上发你"))
    palette = wide_palette(random.Random(palette_seed))
    theme = "wechat" if is_green(palette.own_fill("wechat")) else "wecom"
    return ChatScene(key=f"unread_short_{palette_seed}", entries=entries, scale=scale, jpeg_quality=quality,
                     palette=palette, theme=theme)


@pytest.mark.parametrize("reply, side, scale, quality, palette_seed", REPLIES)
def test_a_short_reply_the_engine_missed_is_a_message_in_its_bubble(reply, side, scale, quality, palette_seed,
                                                                    ocr_engine):
    shown = render(reply_scene(reply, side, scale, quality, palette_seed))
    rows = [r for r in perfect_rows(shown) if r[1] != reply]
    _text, meta = cl.build_pseudo_tree(shown.image, rows, origin=shown.origin, ocr_engine=ocr_engine)
    items = meta["items"]
    assert [it.kind for it in items if it.kind in ("image", "video")] == []
    (bubble,) = [t for t in shown.of_kind("message") if t.text == reply]
    over = [it for it in items if it.kind == "message" and it.rect[1] < bubble.rect[3] and it.rect[3] > bubble.rect[1]]
    assert len(over) == 1 and over[0].side == side
