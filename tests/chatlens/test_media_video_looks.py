"""Video thumbnails in the looks the client draws besides the dark photo:
a light screen recording with a thin border, a low landscape frame whose
duration badge is the only line read on it, the duration in the other
corner or in a shadow strip.  Each comes out as one video named after its
duration, never as a time row of its badge."""
from __future__ import annotations

import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Text, Video, render
from chat_items import box
from scenes.scoring import perfect_rows

LOOKS = [
    pytest.param("right", dict(w=162, h=79), 2.0, id="low-landscape-own-200"),
    pytest.param("left", dict(w=227, h=170, content="document", border=True), 1.5, id="light-document-150"),
    pytest.param("left", dict(w=200, h=150, badge="shadow"), 1.25, id="shadow-badge-125"),
    pytest.param("right", dict(w=110, h=200, badge_corner="left"), 1.5, id="left-corner-badge-150"),
]


def _video_scene(side, look, scale):
    return render(ChatScene(width=700, scale=scale, entries=(
        Text("left", "看这个"), Video(side, duration="4:04", seed=7, **look), Text("left", "怎么样"))))


@pytest.mark.parametrize("side, look, scale", LOOKS)
def test_a_video_in_each_look_is_one_video_named_after_its_duration(side, look, scale):
    shown = _video_scene(side, look, scale)
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    items = meta["items"]
    assert [(it.kind, it.side, it.name.split()) for it in items if it.kind in ("video", "image", "time")] == \
        [("video", side, ["视频", "4:04"])]
    assert not any("4:04" in it.name for it in items if it.kind != "video")


def test_the_block_classifier_alone_keeps_a_lone_duration_a_time_stamp():
    """Called on its own the classifier takes a block whose only line is
    "4:04" for a time stamp, whatever its pixels show; the analysis asks
    about the thumbnail without its badge."""
    shown = _video_scene("right", dict(w=162, h=79), 2.0)
    (video,) = shown.of_kind("video")
    rect = shown.local_rect(video)
    badge = [tb for tb in shown.text_boxes if tb.text == "4:04"]
    boxes = [box(tb.text, *tb.rect) for tb in badge]
    it = cl._classify_message_block(rect, boxes, bgr=shown.bgr(), img_w=shown.width)
    assert (it.kind, it.name) == ("time", "4:04")
