"""Pictures cut by the view's top or bottom edge are still pictures; text
rows cut by an edge are none."""
from __future__ import annotations

from dataclasses import replace

import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Picture, Text, Time, render
from scenes.scoring import perfect_rows, scoring_scene

PAGE = ChatScene(key="page", width=640, entries=(
    Text("left", "好的，明天上午发给你"), Time("15:20"), Picture("left", 180, 135, seed=5),
    Text("right", "收到，我整理一下")))


def overlaps(a, b):
    return min(a[2], b[2]) > max(a[0], b[0]) and min(a[3], b[3]) > max(a[1], b[1])


def page_picture():
    return render(PAGE).truth[2].rect


@pytest.mark.parametrize("edge, visible", [("bottom", 30), ("bottom", 61), ("top", 30), ("top", 61)])
def test_a_picture_cut_by_an_edge_is_found_and_read_as_one(edge, visible):
    top, bottom = page_picture()[1], page_picture()[3]
    scroll, height = (0, top + visible) if edge == "bottom" else (bottom - visible, 300)
    shown = render(replace(PAGE, height=height, scroll=scroll))
    (truth,) = [t for t in shown.truth if t.kind == "image"]
    assert [r for r in cl._detect_image_like_rects(shown.bgr()) if overlaps(r, truth.rect)]
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    assert [it.side for it in meta["items"] if it.kind == "image" and overlaps(it.rect, truth.rect)] == ["left"]


@pytest.mark.parametrize("name, scroll", [("short_replies", 65), ("group", 65), ("demo", 91), ("one_to_one", 78),
                                          ("wecom", 104), ("media_pairs", 793), ("demo", 286)])
def test_text_rows_cut_by_an_edge_are_no_picture(name, scroll):
    # A nickname row and a bubble, one line of glyphs or a file card's icon at
    # the view's edge: textured and short, as a cut picture is, but mostly
    # background or bubble, or narrow.
    shown = render(replace(scoring_scene(name), height=300, scroll=scroll, anchor="top"))
    media = [t.rect for t in shown.truth if t.kind in ("image", "video")]
    at_edges = [r for r in cl._detect_image_like_rects(shown.bgr()) if r[1] <= 2 or r[3] >= shown.height - 2]
    assert [r for r in at_edges if not any(overlaps(r, m) for m in media)] == []
