"""A picture in a group chat right under its sender's nickname row, with
little or no background between the row and the picture: the row is no
part of the picture, the picture is found whole and carries the sender."""
from __future__ import annotations

import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Picture, Text, render
from scenes.model import Spacing
from scenes.scoring import overlap, perfect_rows

SENDER = "王芳 @ 微信"

# (content, scale, width, height, avatars, seed, nickname gap in px at 100 %)
PICTURES_UNDER_NICKNAMES = [
    ("photo", 1.0, 156, 186, False, 8180, 0),
    ("document", 1.5, 106, 72, True, 8440, 0),
    ("screenshot", 1.5, 130, 168, True, 8197, 0),
    ("document", 1.25, 75, 157, True, 7424, 1),
    ("screenshot", 1.25, 193, 166, False, 5205, 1),
]


@pytest.mark.parametrize("content, scale, w, h, avatars, seed, gap", PICTURES_UNDER_NICKNAMES)
def test_a_picture_right_under_its_nickname_row_is_found_with_its_sender(content, scale, w, h, avatars, seed, gap):
    scene = ChatScene(width=700, scale=scale, avatars=avatars, spacing=Spacing(nickname_gap=gap), entries=(
        Text("left", "那我明天早上去前台取", sender="李雷"),
        Picture("left", w, h, seed=seed, content=content, sender=SENDER),
        Text("left", "客户那边确认了", sender="李雷"), Text("right", "可以，仓库已经在备货了")))
    shown = render(scene)
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    media = [it for it in meta["items"] if it.kind in ("image", "video")]
    (truth,) = shown.of_kind("image")
    assert [it.kind for it in media] == ["image"]
    assert overlap(tuple(media[0].rect), truth.rect) > 0.9
    assert media[0].extras.get("sender") == SENDER
