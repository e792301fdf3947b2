"""A video whose frame's lower part is about as light as the chat
background (a light band along its bottom edge, a white first frame) gives
a block that ends above its duration badge, or a second block holding the
badge alone: the thumbnail comes out as one video named after its
duration, its rect reaching down past the badge.  A reply that reads like
a duration ("0:27") on a message bubble's fill is a message on its side,
never a time row nor a video; a centred time row of the same text stays a
time.  A one-glyph reply whose glyph draws a ring is no play mark."""
from __future__ import annotations

import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Text, Time, Video, render
from scenes.scoring import perfect_rows

BAND_LOOKS = [
    pytest.param("right", dict(w=139, h=247, content="white", band=0.33), 1.75, id="white-frame-band-portrait-175"),
    pytest.param("right", dict(w=256, h=256, content="screenshot", band=0.22, badge_icon=True), 1.0,
                 id="screenshot-band-camera-badge-100"),
    pytest.param("left", dict(w=88, h=223, content="document", band=0.28, badge_icon=True,
                              mark="lone_triangle", mark_radius=24), 1.0, id="document-band-narrow-100"),
    pytest.param("left", dict(w=200, h=150, content="light", band=0.3), 1.5, id="light-band-landscape-150"),
]


def _analysed(scene):
    shown = render(scene)
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    return shown, meta["items"]


@pytest.mark.parametrize("side, look, scale", BAND_LOOKS)
def test_a_video_whose_badge_stands_below_its_block_is_one_video_over_its_frame(side, look, scale):
    shown, items = _analysed(ChatScene(width=700, scale=scale, entries=(
        Text("left", "看这个"), Video(side, duration="1:45", **{"seed": 11, **look}), Text("left", "怎么样"))))
    truth = next(t for t in shown.truth if t.kind == "video")
    media = [it for it in items if it.kind in ("video", "image", "media")]
    assert [(it.kind, it.side, it.name.split()) for it in media] == [("video", side, ["视频", "1:45"])]
    assert not any("1:45" in it.name for it in items if it.kind != "video")
    reach = max(4, round(4 * scale))
    assert abs(media[0].rect[3] - truth.rect[3]) <= reach and media[0].rect[1] - truth.rect[1] <= reach


@pytest.mark.parametrize("scale", [1.0, 1.5, 2.25])
@pytest.mark.parametrize("reply", ["0:27", "4:25", "12:30"])
def test_a_reply_reading_like_a_duration_is_a_message_and_a_time_row_of_it_a_time(reply, scale):
    shown, items = _analysed(ChatScene(width=640, scale=scale, entries=(
        Time("09:12"), Text("left", "好的我看一下"), Text("left", reply), Text("right", reply), Time(reply),
        Text("left", "收到"))))
    named = [(it.kind, it.side) for it in items if it.name.strip() == reply]
    assert named == [("message", "left"), ("message", "right"), ("time", "")]


@pytest.mark.parametrize("scale", [1.0, 2.25])
@pytest.mark.parametrize("side", ["left", "right"])
@pytest.mark.parametrize("reply", ["哦", "噢", "回"])
def test_a_one_glyph_reply_is_a_message_not_a_video(reply, side, scale):
    _shown, items = _analysed(ChatScene(width=640, scale=scale, entries=(
        Text("left", "到了吗"), Text(side, reply), Text("left", "好"))))
    assert [(it.kind, it.side) for it in items if it.name.strip() == reply] == [("message", side)]
    assert not any(it.kind in ("video", "image") for it in items)


@pytest.mark.parametrize("scale, w, h", [(1.5, 160, 160), (2.0, 160, 160), (1.0, 220, 124)])
def test_a_screen_recording_whose_print_the_engine_reads_is_one_video(scene_ocr, ocr_engine, scale, w, h):
    shown = render(ChatScene(width=700, scale=scale, entries=(
        Text("left", "看这个"), Video("left", duration="2:41", w=w, h=h, seed=w + h, content="document"),
        Text("left", "好"))))
    rows, _elapsed = scene_ocr(shown)
    _text, meta = cl.build_pseudo_tree(shown.image, rows, origin=shown.origin, ocr_engine=ocr_engine)
    items = meta["items"]
    assert [(it.kind, it.name.split()) for it in items if it.kind not in ("message",) or "2:41" in it.name] == \
        [("video", ["视频", "2:41"])]
