"""Videos whose frame shows more than its mark and badge, or only part of
itself: a title card's print across the frame's middle (on a photo, on a
light screen recording, over or under the mark), a frame of one grey level,
a thumbnail that the view's top edge cuts down to a strip holding little
more than its badge (the edge row crossing the badge's pill), one that the
view's bottom edge cuts through or just under its play mark, and a badge
whose camera icon the engine reads as a letter.  Each comes out as one
video named after its duration, the frame's whole height kept; its print
is no message and its badge no time row.  A picture cut by the view's
bottom edge stays a picture."""
from __future__ import annotations

import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Picture, Text, Video, render
from scenes.scoring import perfect_rows

TITLED = [
    pytest.param("left", dict(w=240, h=180, title="新品发布"), 1.5, id="photo-title-left-150"),
    pytest.param("right", dict(w=115, h=270, content="document", mark="outline", title="教程：三分钟上手",
                               badge_icon=True), 1.0, id="document-title-own-100"),
    pytest.param("left", dict(w=200, h=150, content="grey", title="周末Vlog"), 2.0, id="grey-title-200"),
    pytest.param("left", dict(w=150, h=84, content="grey"), 1.25, id="grey-small-landscape-125"),
]


def _items(shown):
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    return meta["items"]


@pytest.mark.parametrize("side, look, scale", TITLED)
def test_a_titled_or_grey_video_is_one_video_holding_its_print(side, look, scale):
    shown = render(ChatScene(width=700, scale=scale, entries=(
        Text("left", "看这个"), Video(side, duration="1:37", seed=11, **look), Text("left", "怎么样"))))
    (truth,) = shown.of_kind("video")
    items = _items(shown)
    videos = [it for it in items if it.kind in ("video", "image", "time")]
    assert [(it.kind, it.side, it.name.split()) for it in videos] == [("video", side, ["视频", "1:37"])]
    assert tuple(videos[0].rect) == tuple(truth.rect)
    title = look.get("title")
    if title:
        assert title in {tb.text for tb in shown.text_boxes}
        assert not any(title in it.name for it in items)


@pytest.mark.parametrize("shown_px, scale, look", [
    (20, 1.0, dict(w=160, h=90)),
    (20, 1.5, dict(w=160, h=90)),
    (24, 1.0, dict(w=160, h=90)),
    (40, 1.5, dict(w=200, h=112, content="dark", badge="shadow")),
    (36, 2.0, dict(w=140, h=80, content="grey")),
])
def test_a_video_cut_by_the_views_top_edge_down_to_its_badge_is_a_video(shown_px, scale, look):
    entries = (Video("left", "0:12", seed=5, **look), Text("left", "看看这个"), Text("right", "好的收到"))
    whole = render(ChatScene(entries=entries, scale=scale))
    (video,) = whole.of_kind("video")
    scroll = video.rect[3] - int(shown_px * scale)
    shown = render(ChatScene(entries=entries, scale=scale, height=whole.image.size[1] - scroll - 4, scroll=scroll))
    (truth,) = shown.of_kind("video")
    assert truth.rect[1] == 0 and "0:12" in {tb.text for tb in shown.text_boxes}
    items = _items(shown)
    assert [(it.kind, it.name.split()) for it in items if it.kind in ("video", "image", "time")] == \
        [("video", ["视频", "0:12"])]
    assert not any(it.kind == "message" and "0:12" in it.name for it in items)


def _cut_at_the_bottom(entry, share, scale):
    """The chat seen with the view's bottom edge through `entry` at `share` of its height."""
    entries = (Text("left", "看看这个"), Text("right", "好的收到"), entry)
    whole = render(ChatScene(entries=entries, scale=scale))
    (media,) = [t for t in whole.truth if t.kind in ("video", "image")]
    height = media.rect[1] + int((media.rect[3] - media.rect[1]) * share)
    return render(ChatScene(entries=entries, scale=scale, height=height, scroll=0))


@pytest.mark.parametrize("entry, share, scale, kind", [
    pytest.param(Video("left", "0:12", 200, 112, seed=5), 0.55, 1.0, "video", id="ring-cut-through-100"),
    pytest.param(Video("left", "0:12", 200, 112, seed=5), 0.65, 1.5, "video", id="ring-cut-under-150"),
    pytest.param(Video("left", "0:12", 200, 112, seed=5, content="document", mark="white_disc"), 0.55, 1.5, "video",
                 id="white-disc-on-document-150"),
    pytest.param(Video("left", "0:12", 150, 84, seed=8, mark="dark_disc"), 0.55, 1.0, "video", id="dark-disc-100"),
    pytest.param(Picture("left", 200, 150, seed=3), 0.55, 1.0, "image", id="photo-100"),
    pytest.param(Picture("left", 160, 120, seed=12), 0.65, 1.5, "image", id="photo-150"),
])
def test_a_thumbnail_cut_by_the_views_bottom_edge_keeps_the_kind_its_part_shows(entry, share, scale, kind):
    shown = _cut_at_the_bottom(entry, share, scale)
    (truth,) = [t for t in shown.truth if t.kind in ("video", "image")]
    assert truth.rect[3] == shown.origin[1] + shown.image.size[1]
    items = [it for it in _items(shown) if it.kind in ("video", "image")]
    assert [it.kind for it in items] == [kind]


def test_a_badge_whose_camera_icon_the_engine_reads_as_a_letter_names_its_video(scene_ocr):
    shown = render(ChatScene(width=700, scale=2.0, entries=(
        Text("left", "看这个"), Video("left", duration="1:37", seed=4, badge_icon=True), Text("left", "怎么样"))))
    rows, _elapsed = scene_ocr(shown)
    assert any(text.strip() != "1:37" and text.strip().endswith("1:37") for _quad, text, *_ in rows)
    _text, meta = cl.build_pseudo_tree(shown.image, rows, origin=shown.origin)
    items = meta["items"]
    assert [(it.kind, it.name.split()) for it in items if it.kind in ("video", "image", "time")] == \
        [("video", ["视频", "1:37"])]
    assert not any("1:37" in it.name for it in items if it.kind != "video")
