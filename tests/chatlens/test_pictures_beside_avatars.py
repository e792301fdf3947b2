"""A received picture right under its sender's nickname row, beside the
sender's avatar: a small photo no larger than an avatar tile and a cut-out
sticker drawn on the background come out as one picture of that sender,
between messages that stay messages: the avatar column stays the sender's
avatar's, and the row's ink closed into one blob with the sticker leaves
the sticker its own."""
from __future__ import annotations

from dataclasses import replace

import pytest

from scenes import Picture, Text, render
from scenes.generator import generate_scene
from tree_helpers import the_one_picture

# (look of the pictures draw's scene of seed, the picture): a group chat at
# 175 % with avatars of 24-35 px and a photo smaller than two avatar sides;
# a group chat at 125 % whose nickname rows stand closer to the message
# under them than usual, with a cut-out sticker and a small photo.
PICTURES = [
    (3073, Picture("left", 47, 41, seed=21)),
    (1003, Picture("left", 64, 64, seed=22, content="cutout_sticker")),
    (1003, Picture("left", 50, 44, seed=23)),
]


@pytest.mark.parametrize("seed, picture", PICTURES)
def test_a_picture_under_its_nickname_row_beside_the_avatar_is_that_senders_picture(seed, picture):
    base = generate_scene(seed, "pictures")
    sender = "张伟 @ 蓝海物流"
    entries = (Text("right", "请看一下这个报价"), replace(picture, sender=sender),
               Text("right", "周五之前能给个初稿吗"), Text("right", "客户那边确认了，按原计划走"))
    shown = render(replace(base, entries=entries, height=None, scroll=None))
    items, image = the_one_picture(shown)
    assert image.side == "left"
    assert image.extras.get("sender") == sender
    assert len([it for it in items if it.kind == "message"]) == 3
