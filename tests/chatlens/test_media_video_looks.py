"""Video thumbnails in the looks the client draws besides the dark photo:
a light screen recording with a thin border, a low landscape frame whose
duration badge is the only line read on it, the duration in the other
corner or in a shadow strip; play marks of every style (a white disk with a
dark triangle, a white ring, a dark disk on a frame as dark), small on a
large frame; light, dark and flat frames; the badge as bare white text.
Each comes out as one video named after its duration, never as a time row
of its badge nor as a quoted picture."""
from __future__ import annotations

from dataclasses import replace

import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Text, Video, render
from scenes.generator import generate_scene
from chat_items import box, item
from scenes.scoring import perfect_rows

LOOKS = [
    pytest.param("right", dict(w=162, h=79), 2.0, id="low-landscape-own-200"),
    pytest.param("left", dict(w=227, h=170, content="document", border=True), 1.5, id="light-document-150"),
    pytest.param("left", dict(w=200, h=150, badge="shadow"), 1.25, id="shadow-badge-125"),
    pytest.param("right", dict(w=110, h=200, badge_corner="left"), 1.5, id="left-corner-badge-150"),
    pytest.param("left", dict(w=200, h=150, mark="white_disc"), 1.0, id="white-disc-100"),
    pytest.param("left", dict(w=200, h=150, mark="white_disc", content="screenshot"), 1.75,
                 id="white-disc-on-screenshot-175"),
    pytest.param("left", dict(w=200, h=150, mark="outline", content="light"), 1.5, id="outline-on-light-150"),
    pytest.param("left", dict(w=200, h=150, mark="outline", content="document"), 1.0,
                 id="outline-on-document-100"),
    pytest.param("right", dict(w=113, h=200, mark="dark_disc", content="dark"), 2.0, id="dark-disc-on-dark-200"),
    pytest.param("left", dict(w=260, h=146, mark_radius=12, content="flat"), 1.25, id="small-mark-flat-125"),
    pytest.param("left", dict(w=200, h=150, badge="plain", content="light"), 1.5, id="plain-badge-light-150"),
    pytest.param("right", dict(w=200, h=150, badge="bare", content="dark", mark="white_disc"), 1.0,
                 id="bare-badge-dark-100"),
    pytest.param("left", dict(w=226, h=170, mark="hollow", content="light", badge="gradient"), 1.0,
                 id="hollow-mark-gradient-badge-100"),
    pytest.param("left", dict(w=154, h=154, mark="lone_triangle", content="document", mark_radius=16), 1.25,
                 id="shadowed-triangle-on-document-125"),
    pytest.param("right", dict(w=200, h=112, mark="dense_disc", content="black"), 1.5, id="dense-disc-on-black-150"),
    pytest.param("left", dict(w=85, h=188, mark="bare_ring", content="white", mark_radius=15), 2.5,
                 id="bare-ring-on-white-250"),
]


def _video_scene(side, look, scale):
    return render(ChatScene(width=700, scale=scale, entries=(
        Text("left", "看这个"), Video(side, duration="4:04", **{"seed": 7, **look}), Text("left", "怎么样"))))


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


@pytest.mark.parametrize("duration", ["00:15", "1:02:03"])
@pytest.mark.parametrize("scale", [1.0, 2.0])
def test_a_video_is_named_after_its_badge_in_each_form(duration, scale):
    shown = render(ChatScene(width=700, scale=scale, entries=(
        Text("left", "看这个"), Video("left", duration=duration, seed=5, badge="shadow"), Text("left", "怎么样"))))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    items = meta["items"]
    assert [(it.kind, it.name.split()) for it in items if it.kind in ("video", "image", "time")] == \
        [("video", ["视频", duration])]
    assert not any(duration in it.name for it in items if it.kind != "video")


def test_an_hour_long_badge_on_its_own_is_no_duration():
    """The list pass asked on its own, with no screenshot behind it, knows
    the minutes-and-seconds badge only."""
    thumb = item("图片", (20, 100, 220, 250), kind="image")
    badge = item("1:02:03", (170, 230, 215, 246))
    out = cl._attach_video_durations_and_reclassify([thumb, badge], img_w=640)
    assert [(it.kind, it.name) for it in out] == [("image", "图片"), ("message", "1:02:03")]


@pytest.mark.parametrize("mark", ["ring", "white_disc", "dark_disc"])
@pytest.mark.parametrize("scale", [1.0, 2.0])
def test_a_video_cut_by_the_view_bottom_is_a_video_while_its_mark_shows(mark, scale):
    """Scrolled so that the view's bottom edge cuts the thumbnail below its
    play mark (its badge hidden): one video, no picture."""
    entries = (Text("left", "看这个"), Text("right", "好的"), Video("left", duration="0:15", seed=5, mark=mark))
    whole = render(ChatScene(width=700, scale=scale, entries=entries))
    (video,) = whole.of_kind("video")
    height = int(video.rect[1] + (video.rect[3] - video.rect[1]) * 0.75)
    shown = render(ChatScene(width=700, scale=scale, height=height, scroll=0, entries=entries))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    assert [(it.kind, it.name.split()) for it in meta["items"] if it.kind in ("video", "image", "time")] == \
        [("video", ["视频"])]


MARKS = [
    pytest.param(dict(mark="white_disc"), 1.0, id="white-disc-on-photo"),
    pytest.param(dict(mark="white_disc", content="flat"), 1.5, id="white-disc-on-flat"),
    pytest.param(dict(mark="outline", content="light"), 1.5, id="outline-on-light"),
    pytest.param(dict(mark="dark_disc"), 2.0, id="dark-disc-on-photo"),
    pytest.param(dict(mark="ring", mark_radius=12, w=260, h=146), 1.25, id="small-ring-on-large-frame"),
    # A ring and triangle in outline, on a light, a dark and a paged frame.
    pytest.param(dict(mark="hollow", content="light", badge="gradient", w=226, h=170, seed=6500), 1.0,
                 id="hollow-on-light"),
    pytest.param(dict(mark="hollow", border=True, w=127, h=169, mark_radius=19, seed=4527), 2.5,
                 id="hollow-on-photo"),
    pytest.param(dict(mark="hollow", content="document", w=190, h=253, mark_radius=30, seed=1932), 2.0,
                 id="hollow-on-document"),
    # A white triangle alone in its soft shadow, on pages and screens.
    pytest.param(dict(mark="lone_triangle", content="document", w=260, h=146, mark_radius=15, seed=8423), 1.5,
                 id="shadowed-triangle-on-document"),
    pytest.param(dict(mark="lone_triangle", content="document", w=154, h=154, mark_radius=16, seed=9024), 1.25,
                 id="small-shadowed-triangle-on-document"),
    pytest.param(dict(mark="lone_triangle", content="screenshot", w=244, h=183, seed=4627), 2.5,
                 id="shadowed-triangle-on-screenshot"),
    pytest.param(dict(mark="bare_ring", content="white", w=85, h=188, mark_radius=15, seed=5508), 2.5,
                 id="bare-ring-on-white"),
]


@pytest.mark.parametrize("look, scale", MARKS)
def test_the_play_mark_shows_in_each_style(look, scale):
    shown = _video_scene("left", look, scale)
    (video,) = shown.of_kind("video")
    assert cl._rect_has_video_play_icon(shown.bgr(), shown.local_rect(video))


@pytest.mark.parametrize("side", ["left", "right"])
def test_a_frame_as_light_as_a_bubble_is_a_video_by_the_badge_in_its_corner(side):
    """A first frame all but white in a thin border, its triangle faint in a
    JPEG copy: the block looks like a white bubble, but its one line is a
    duration in its bottom corner, far below its top."""
    video = Video(side, duration="0:27", w=247, h=118, seed=5625, content="white", border=True, mark="lone_triangle")
    shown = render(replace(generate_scene(3060), entries=(Text("left", "看这个"), video, Text("left", "收到，我会准时到")),
                           height=None, scroll=None))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    assert [(it.kind, it.name.split()) for it in meta["items"]] == [
        ("message", ["看这个"]), ("video", ["视频", "0:27"]), ("message", ["收到，我会准时到"])]


@pytest.mark.parametrize("side", ["left", "right"])
@pytest.mark.parametrize("scale", [1.0, 2.0])
def test_a_video_cut_by_the_view_top_is_a_video_by_the_badge_it_still_shows(side, scale):
    """Scrolled so that the view's top edge leaves only the thumbnail's lower
    quarter, its play mark gone and its badge the one line on it."""
    entries = (Video(side, duration="0:15", seed=5), Text("left", "看这个"), Text("right", "好的"))
    whole = render(ChatScene(width=round(700 * scale), scale=scale, entries=entries))
    (video,) = whole.of_kind("video")
    scroll = int(video.rect[1] + (video.rect[3] - video.rect[1]) * 0.75)
    shown = render(ChatScene(width=round(700 * scale), scale=scale, height=whole.height - scroll, scroll=scroll,
                             entries=entries))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    assert [(it.kind, it.name.split()) for it in meta["items"]] == [
        ("video", ["视频", "0:15"]), ("message", ["看这个"]), ("message", ["好的"])]


def test_a_badge_faint_on_a_light_frame_is_read_from_its_stretched_corner(scene_ocr, ocr_engine):
    """White text on a soft strip over a page: the engine reads no line of it,
    the corner as drawn neither; its levels stretched and turned over, the
    duration shows."""
    video = Video("left", duration="4:25", w=91, h=161, seed=7650, content="document", badge="shadow",
                  mark="lone_triangle")
    shown = render(replace(generate_scene(1001), entries=(Text("left", "看这个"), video, Text("left", "怎么样")),
                           height=None, scroll=None))
    rows, _elapsed = scene_ocr(shown)
    assert not any("4:25" in text for _quad, text, _score in rows)
    _text, meta = cl.build_pseudo_tree(shown.image, rows, origin=shown.origin, ocr_engine=ocr_engine)
    assert [(it.kind, it.name.split()) for it in meta["items"] if it.kind in ("video", "image", "time")] == \
        [("video", ["视频", "4:25"])]
