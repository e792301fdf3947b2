"""A picture's rect is its own extent: the band of background between two
messages parts a picture from the bubble, the nickname row or the picture
next to it, however narrow the band, and a narrow picture keeps its width.
A picture in flat exact colours (a document's page) is a picture, not a
bubble: it shows far more rows of ink than a bubble the engine missed."""
from __future__ import annotations

import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Picture, Text, Video, render
from scenes.model import Spacing
from scenes.scoring import perfect_rows

TIGHT = Spacing(entry_gap=7, run_gap=7)   # px at 100 % between two entries


def analysed(scene):
    shown = render(scene)
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    return shown, meta["items"]


def overlap(a, b):
    w, h = min(a[2], b[2]) - max(a[0], b[0]), min(a[3], b[3]) - max(a[1], b[1])
    return 0.0 if w <= 0 or h <= 0 else w * h / min((a[2] - a[0]) * (a[3] - a[1]), (b[2] - b[0]) * (b[3] - b[1]))


def close(a, b, slack):
    return all(abs(p - q) <= slack for p, q in zip(a, b))


CASES = {
    "bubbles 7 px above and below": (
        Text("left", "上面的一条消息"), Picture("left", 180, 135, seed=3), Text("left", "下面这一条消息内容")),
    "stacked pictures": (
        Picture("left", 180, 120, seed=4), Picture("left", 160, 140, seed=5), Text("right", "好的")),
    "nickname row above": (
        Text("left", "先看这个", sender="王建国"), Picture("left", 180, 135, seed=8, sender="王建国"),
        Text("left", "再看下面", sender="王建国")),
    "narrow portrait picture": (
        Text("left", "竖着拍的"), Picture("left", 60, 150, seed=6), Text("left", "看得清吗")),
    "document page": (
        Text("left", "合同第一页"), Picture("left", 160, 220, seed=11, content="document"), Text("right", "收到")),
}


@pytest.mark.parametrize("scale", [1.0, 1.5])
@pytest.mark.parametrize("case", CASES)
def test_every_picture_and_bubble_keeps_its_own_rect(case, scale):
    shown, items = analysed(ChatScene(width=640, scale=scale, spacing=TIGHT, entries=CASES[case]))
    slack = round(4 * scale)
    for truth in shown.truth:
        if truth.kind not in ("image", "video", "message"):
            continue
        same = [it for it in items if it.kind == truth.kind and overlap(it.rect, truth.rect) > 0.5]
        assert len(same) == 1, (truth.kind, truth.text, [(it.kind, it.rect) for it in items])
        if truth.kind == "image" and case != "document page":  # a page's flat foot has no texture to find
            assert close(same[0].rect, truth.rect, slack), (truth.rect, same[0].rect)


def test_a_band_of_background_parts_the_blocks_the_texture_map_joins():
    shown = render(ChatScene(width=640, spacing=TIGHT, entries=CASES["bubbles 7 px above and below"]
                             + CASES["stacked pictures"]))
    pictures = [t.rect for t in shown.truth if t.kind == "image"]
    rects = cl._detect_image_like_rects(shown.bgr())
    assert len(rects) == len(pictures)
    for rect, picture in zip(sorted(rects, key=lambda r: r[1]), pictures):
        assert close(rect, picture, 2), (rect, picture)


@pytest.mark.parametrize("scale", [1.0, 2.0])
def test_a_short_bubble_the_engine_read_nothing_of_is_no_picture(scale):
    # The engine reads no line of a one-glyph bubble; its rect, found from
    # the pixels, reaches past the bubble onto the background, which is no ink.
    shown = render(ChatScene(width=640, scale=scale, entries=(
        Text("left", "明天几点到", sender="王芳"), Text("left", "1", sender="王芳"),
        Text("left", "？", sender="王芳"), Text("right", "好的"))))
    rows = [row for row in perfect_rows(shown) if row[1] not in ("1", "？")]
    _text, meta = cl.build_pseudo_tree(shown.image, rows, origin=shown.origin)
    assert [it.rect for it in meta["items"] if it.kind in ("image", "video")] == []
