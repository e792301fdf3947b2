"""Pictures in flat, exact colours: an app's screen whose light panel shows
the chat background's own grey, a page with a ruled table, a low wide strip
of a page.  Each stays one picture (its blank bands inside are no gaps
between messages, a table's rule is no quote's bar, a low wide block the
engine reads nothing on is no text bubble), two such screens sent one after
the other stay two, and the text beside them stays messages."""
from __future__ import annotations

from dataclasses import replace

import pytest

import kestrix.chatlens as cl
from scenes import Picture, Text, render
from scenes.generator import generate_scene
from scenes.scoring import perfect_rows

# (look of the scene of seed, the pictures sent in a row): the wide draw's
# look of a group chat at 150 % whose background is an app panel's grey
# (a landscape and a tall screen), of a private chat at 162 % (a page with a
# table, a page's strip 54 px high at 100 %), of a private chat at 92 %
# without avatars (a screen whose row icons stand where avatars would).
FLAT_PICTURES = [
    (1098, (Picture("right", 225, 159, seed=7510, content="screenshot"),)),
    (1034, (Picture("right", 88, 275, seed=5025, content="screenshot"),)),
    (3023, (Picture("left", 146, 210, seed=9738, content="document"),)),
    (3023, (Picture("right", 101, 54, seed=420, content="document"),)),
    (1098, (Picture("right", 225, 159, seed=7510, content="screenshot"),
            Picture("right", 200, 140, seed=7511, content="screenshot"))),
    (1001, (Picture("left", 180, 135, seed=1181, content="screenshot"),)),
]


def _iou(a, b):
    w = min(a[2], b[2]) - max(a[0], b[0])
    h = min(a[3], b[3]) - max(a[1], b[1])
    if w <= 0 or h <= 0:
        return 0.0
    inter = w * h
    return inter / ((a[2] - a[0]) * (a[3] - a[1]) + (b[2] - b[0]) * (b[3] - b[1]) - inter)


@pytest.mark.parametrize("seed, pictures", FLAT_PICTURES)
def test_a_flat_picture_is_one_picture(seed, pictures):
    base = generate_scene(seed, "wide")
    sender = next((e.sender for e in base.entries if getattr(e, "side", "") == "left" and e.sender), None)
    entries = (Text("left", "周五之前能给个初稿吗", sender=sender), Text("right", "请看一下这个报价"), *pictures,
               Text("left", "客户那边确认了，按原计划走", sender=sender))
    shown = render(replace(base, entries=entries, height=None, scroll=None))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    items = meta["items"]
    images = [it for it in items if it.kind in ("image", "video", "media", "unknown")]
    truths = shown.of_kind("image")
    assert [it.kind for it in images] == ["image"] * len(truths)
    for it, truth in zip(sorted(images, key=lambda i: i.rect[1]), sorted(truths, key=lambda t: t.rect[1])):
        assert _iou(it.rect, truth.rect) >= 0.6, (it.rect, truth.rect)
    assert len([it for it in items if it.kind == "message"]) == 3


# (look of the scene of seed, content): a group chat at 100 % on a light
# grey whose pages and screens show it too, the picture under its sender's
# nickname row, between two messages of another member.
UNDER_NICKNAME = [(3119, "document"), (3119, "screenshot")]


@pytest.mark.parametrize("seed, content", UNDER_NICKNAME)
def test_a_flat_picture_under_a_nickname_row_is_that_senders(seed, content):
    base = generate_scene(seed, "wide")
    members = list(dict.fromkeys(e.sender for e in base.entries if getattr(e, "side", "") == "left" and e.sender))
    sender, other = members[:2]
    entries = (Text("left", "周五之前能给个初稿吗", sender=other),
               Picture("left", 150, 110, seed=seed, sender=sender, content=content),
               Text("left", "好的", sender=other))
    shown = render(replace(base, entries=entries, height=None, scroll=None))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    images = [it for it in meta["items"] if it.kind == "image"]
    assert len(images) == 1
    assert images[0].extras.get("sender") == sender
    (truth,) = shown.of_kind("image")
    assert _iou(images[0].rect, truth.rect) >= 0.5
