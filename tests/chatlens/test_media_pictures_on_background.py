"""Pictures drawn straight on the chat background, with little texture: a
sticker's cut-out figure in its white cut line, a big emoji face, a picture
of one flat colour or a gradient; and pictures at the client's size limits:
a thumbnail smaller than an avatar, a long screenshot narrower than the
usual picture.  Each comes out as one picture over what was drawn, beside
text that stays messages, on either side and at several display scales."""
from __future__ import annotations

from dataclasses import replace

import pytest

from scenes import Picture, Text, render
from scenes.generator import generate_scene
from tree_helpers import the_one_picture

# (look of the wide draw's scene of seed, the picture): a private chat at
# 100 % without avatars, a group chat at 175 % with avatars of 24-35 px, a
# private chat at 200 % with avatars of 36-48 px.
PICTURES = [
    (1095, Picture("right", 72, 72, seed=11, content="cutout_sticker")),
    (1057, Picture("right", 72, 72, seed=12, content="cutout_sticker")),
    (1057, Picture("left", 60, 60, seed=13, content="emoji")),
    (1082, Picture("left", 96, 96, seed=14, content="emoji")),
    (1095, Picture("left", 190, 80, seed=15, content="flat")),
    (1082, Picture("right", 120, 90, seed=16, content="flat")),
    (1095, Picture("right", 56, 62, seed=17)),
    (1057, Picture("left", 42, 250, seed=18)),
]


@pytest.mark.parametrize("seed, picture", PICTURES)
def test_a_picture_drawn_on_the_background_is_one_picture(seed, picture):
    base = generate_scene(seed, "wide")
    sender = next((e.sender for e in base.entries if getattr(e, "side", "") == "left" and e.sender), None)
    if picture.side == "left":
        picture = replace(picture, sender=sender)
    entries = (Text("left", "周五之前能给个初稿吗", sender=sender), Text("right", "请看一下这个报价"), picture,
               Text("left", "客户那边确认了，按原计划走", sender=sender))
    shown = render(replace(base, entries=entries, height=None, scroll=None))
    items, image = the_one_picture(shown)
    assert image.side == picture.side
    assert len([it for it in items if it.kind == "message"]) == 3
