"""Small video thumbnails: the play mark of a low landscape thumbnail (64 px
tall at 100 %) is found, its few pixels read by the triangle's own shape,
and the video comes out as a video with its duration, never as a time or a
message of the duration badge."""
from __future__ import annotations

import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Picture, Text, Video, render
from scenes.scoring import perfect_rows

SIZES = [(120, 64), (100, 64), (160, 90), (90, 160)]


@pytest.mark.parametrize("w, h", SIZES)
def test_the_play_mark_of_a_small_thumbnail_is_found(w, h):
    shown = render(ChatScene(width=640, entries=tuple(Video("left", w=w, h=h, seed=s) for s in range(6))))
    bgr = shown.bgr()
    missed = [t.rect for t in shown.of_kind("video") if not cl._rect_has_video_play_icon(bgr, shown.local_rect(t))]
    assert missed == []


def test_pictures_of_those_sizes_show_no_play_mark():
    shown = render(ChatScene(width=640, entries=tuple(Picture("left", w, h, seed=s) for w, h in SIZES
                                                      for s in range(3))))
    bgr = shown.bgr()
    assert [t.rect for t in shown.of_kind("image") if cl._rect_has_video_play_icon(bgr, shown.local_rect(t))] == []


@pytest.mark.parametrize("scale", [1.0, 1.5])
def test_a_low_video_is_a_video_with_its_duration(scale):
    shown = render(ChatScene(width=640, scale=scale, entries=(
        Text("left", "看这个"), Video("left", duration="0:42", w=120, h=64, seed=7), Text("left", "怎么样"))))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    items = meta["items"]
    assert [(it.kind, it.name.split()) for it in items if it.kind in ("video", "image", "time")] == \
        [("video", ["视频", "0:42"])]
    assert not any("0:42" in it.name for it in items if it.kind == "message")
