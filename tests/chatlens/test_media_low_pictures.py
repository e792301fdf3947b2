"""Pictures lower than a small video thumbnail: a sticker whose cartoon
stands lower than its frame, a small landscape photo, a thumbnail below
56 px at 100 %, right of their sender's nickname or under a bubble.  Each is
a picture, and the text beside it stays messages."""
from __future__ import annotations

from dataclasses import replace

import pytest

import kestrix.chatlens as cl
from scenes import Picture, Text, render
from scenes.generator import generate_scene
from scenes.scoring import perfect_rows

# (look of the scene of seed, picture): the wide draw's look of a group chat
# at 100 % with nicknames (a sticker whose cartoon stands lower than 56 px),
# of a group chat at 100 % (a small photo under an own bubble) and of a
# private chat at 150 % (a landscape thumbnail 46 px high at 100 %), of a
# private chat at 100 % (a photo 42 px high, lower than a one-line bubble).
LOW_PICTURES = [
    (3119, Picture("left", 72, 72, seed=4748, sender="Michael Johnson", content="sticker")),
    (3008, Picture("right", 61, 60, seed=3016)),
    (1009, Picture("right", 90, 46, seed=5120)),
    (1039, Picture("left", 73, 42, seed=6849)),
]


@pytest.mark.parametrize("seed, picture", LOW_PICTURES)
def test_a_low_picture_is_a_picture(seed, picture):
    sender = picture.sender if picture.side == "left" else None
    entries = (Text("left", "周五之前能给个初稿吗", sender=sender), Text("right", "请看一下这个报价"), picture,
               Text("left", "客户那边确认了，按原计划走", sender=sender))
    scene = replace(generate_scene(seed, "wide"), entries=entries, height=None, scroll=None)
    shown = render(scene)
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    items = meta["items"]
    images = [it for it in items if it.kind in ("image", "video")]
    assert [it.kind for it in images] == ["image"]
    (truth,) = shown.of_kind("image")
    x1, y1, x2, y2 = truth.rect
    cx, cy = (images[0].rect[0] + images[0].rect[2]) / 2, (images[0].rect[1] + images[0].rect[3]) / 2
    assert x1 <= cx <= x2 and y1 <= cy <= y2
    assert len([it for it in items if it.kind == "message"]) == 3
