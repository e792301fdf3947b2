"""A sticker under its sender's nickname row: the cartoon stands on the
chat background with no straight left edge where the row starts, yet the
row is a nickname row, and the sticker is that member's, not the member's
who spoke before."""
from __future__ import annotations

from dataclasses import replace

import pytest

import kestrix.chatlens as cl
from scenes import Picture, Text, render
from scenes.generator import generate_scene
from scenes.scoring import perfect_rows

# (look of the scene of seed, sticker width and height at 100 %): the wide
# draw's look of a group chat at 125 % whose long nickname rows carry a
# department, a sticker whose cartoon leaves the band under the row's start
# blank.
STICKERS = [(1003, 150, 110), (1003, 150, 150)]


@pytest.mark.parametrize("seed, w, h", STICKERS)
def test_a_sticker_under_a_nickname_row_is_that_members(seed, w, h):
    base = generate_scene(seed, "wide")
    members = list(dict.fromkeys(e.sender for e in base.entries if getattr(e, "side", "") == "left" and e.sender))
    sender, other = members[:2]
    entries = (Text("left", "周五之前能给个初稿吗", sender=other),
               Picture("left", w, h, seed=seed, sender=sender, content="sticker"),
               Text("left", "好的", sender=other))
    shown = render(replace(base, entries=entries, height=None, scroll=None))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    items = meta["items"]
    images = [it for it in items if it.kind == "image"]
    assert len(images) == 1
    assert images[0].extras.get("sender") == sender
    assert not [it for it in items if it.kind == "message" and sender.split("（")[0] in it.name]
