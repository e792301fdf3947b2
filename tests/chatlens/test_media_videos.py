"""Videos told from pictures by their duration badge or play button; stray badges pruned or attached."""
import numpy as np
import pytest

import kestrix.chatlens as cl
from chat_items import box, item
from scenes.model import ChatScene, Picture, Time, Video
from scenes.render import render

ORIGIN = (100, 50)


@pytest.fixture(scope="module")
def scene():
    return render(ChatScene(key="videos", origin=ORIGIN, entries=(
        Time("10:20"), Picture("left", 180, 135, seed=7), Video("left", duration="0:15", seed=11))))


@pytest.fixture(scope="module")
def scene_boxes(scene, scene_ocr):
    rows, _ = scene_ocr(scene)
    return cl.parse_rapidocr_result(rows)


def pic(rect, **extras):
    return item("图片", rect, kind="image", class_name="Vodizu::ChatBubbleReferItemView", **extras)


class Reads:
    """A crop engine that reads nothing and counts its calls."""

    def __init__(self):
        self.calls = 0

    def __call__(self, image):
        self.calls += 1
        return None, 0.0


def truth_rect(scene, kind):
    return scene.of_kind(kind)[0].rect


def test_badge_line_on_the_thumbnail_names_the_video(scene, scene_boxes):
    video = pic(truth_rect(scene, "video"), detector="blocks")
    (out,) = cl._reclassify_images_with_embedded_duration([video], scene_boxes, origin=ORIGIN, img_w=scene.width)
    assert (out.name, out.kind, out.class_name) == ("视频 0:15 ", "video", "Vodizu::ChatBubbleReferItemView")
    assert (out.rect, out.aid, out.side, out.extras) == (video.rect, cl._BUBBLE_AID, "left", {"detector": "blocks"})


@pytest.mark.parametrize("at, converts", [(0.6, True), (0.3, False)])
def test_only_a_badge_low_on_the_thumbnail_counts(at, converts):
    x1, y1, x2, y2 = 20, 100, 220, 250
    y = y1 + (y2 - y1) * at
    badge = box("00:15", 180, y - 8, 210, y + 8)
    (out,) = cl._reclassify_images_with_embedded_duration([pic((x1, y1, x2, y2))], [badge], origin=(0, 0), img_w=640)
    assert (out.kind == "video") is converts


@pytest.mark.parametrize("text", ["视频 00:15", "00:15:30"])
def test_badge_line_must_be_a_bare_duration(text):
    badge = box(text, 150, 220, 210, 236)
    assert cl._reclassify_images_with_embedded_duration([pic((20, 100, 220, 250))], [badge], origin=(0, 0),
                                                        img_w=640)[0].kind == "image"


def test_corner_probe_reads_the_badge(scene, ocr_engine):
    x1, y1, x2, y2 = scene.local_rect(scene.of_kind("video")[0])
    assert cl._probe_media_duration_overlay(scene.bgr(), (x1, y1, x2, y2), ocr_engine=ocr_engine) == "0:15"
    assert cl._probe_media_duration_overlay(scene.bgr(), (x1, y1, x1 + 39, y2), ocr_engine=ocr_engine) == ""


def test_probe_and_play_button_without_ocr_lines(scene, ocr_engine):
    items = [pic(truth_rect(scene, "video")), pic(truth_rect(scene, "image"))]
    video, picture = cl._reclassify_images_with_embedded_duration(items, None, origin=ORIGIN, img_w=scene.width,
                                                                   image_bgr=scene.bgr(), ocr_engine=ocr_engine)
    assert (video.name, video.extras) == ("视频 0:15 ", {"detector": ""})
    assert picture == items[1]


def test_play_button_alone_makes_an_unnamed_video(scene):
    blind = Reads()
    (out,) = cl._reclassify_images_with_embedded_duration([pic(truth_rect(scene, "video"), detector="x")], [],
                                                          origin=ORIGIN, img_w=scene.width, image_bgr=scene.bgr(),
                                                          ocr_engine=blind)
    assert (out.name, out.kind, out.extras) == ("视频 ", "video", {"detector": "play_icon"})
    assert blind.calls == 4  # four corner crops, none read anything


def test_one_thumbnail_is_probed_once_per_call(scene):
    blind = Reads()
    twins = [pic(truth_rect(scene, "image")), pic(truth_rect(scene, "image"), sender="王芳 @ 微信")]
    cl._reclassify_images_with_embedded_duration(twins, [], origin=ORIGIN, img_w=scene.width, image_bgr=scene.bgr(),
                                                 ocr_engine=blind)
    assert blind.calls == 4


def test_other_kinds_and_no_evidence_pass_unchanged(scene, scene_boxes):
    rect = truth_rect(scene, "video")
    items = [item("x ", rect), item("视频 ", rect, kind="video"), item("图片", rect, kind="media"), pic(rect)]
    out = cl._reclassify_images_with_embedded_duration(items, scene_boxes, origin=ORIGIN, img_w=scene.width)
    assert out[:3] == items[:3] and out[3].kind == "video"
    assert cl._reclassify_images_with_embedded_duration(items, None, origin=ORIGIN, img_w=scene.width) == items


# --- duration badges read as items of their own ---------------------------------------------------------------


def dur(text, rect, kind="message"):
    return item(text, rect, kind=kind)


THUMB = pic((20, 100, 220, 250))


@pytest.mark.parametrize("badge, img_w, removed", [
    (dur("0:15", (180, 230, 210, 246)), 0, True),          # on the thumbnail
    (dur("0:15", (215, 248, 235, 262)), 0, True),          # just past its bottom-right corner
    (dur("0:15", (0, 160, 10, 176)), 640, True),           # 10 px left of it, level with it
    (dur("0:15", (0, 160, 10, 176)), 0, False),
    (dur("0:15", (0, 160, 10, 176)), 5, False),            # centre at or right of 0.82 x img_w
    (dur("视频 0:15", (180, 230, 210, 246)), 640, False),
    (dur("12:30", (180, 230, 210, 246), kind="time"), 0, True),
])
def test_badges_on_or_beside_thumbnails(badge, img_w, removed):
    out = cl._prune_media_overlay_durations([THUMB, badge], img_w=img_w)
    assert (badge not in out) is removed and out[0] == THUMB


def test_no_thumbnail_no_pruning():
    items = [dur("0:15", (180, 230, 210, 246))]
    assert cl._prune_media_overlay_durations(items, img_w=640) == items


def test_thumbnail_named_as_a_bare_duration_goes_too():
    assert cl._prune_media_overlay_durations([item("0:15", THUMB.rect, kind="image")]) == []


def test_left_badge_turns_its_thumbnail_into_a_video():
    thumb = pic((20, 100, 220, 250), sender="王芳 @ 微信")
    out = cl._attach_video_durations_and_reclassify([thumb, dur(" 0:15 ", (180, 230, 210, 246))], img_w=640)
    assert [(it.name, it.kind, it.rect, it.extras) for it in out] == [
        ("视频 0:15 ", "video", thumb.rect, {"sender": "王芳 @ 微信"})]


@pytest.mark.parametrize("badge, kept", [
    (dur("0:15", (30, 500, 60, 516)), False),                  # no thumbnail near it: removed
    (dur("12:30", (300, 500, 340, 516), kind="time"), True),   # a time row is never taken for a stray badge
    (dur("12:30", (300, 500, 340, 516), kind="system"), True),
    (dur("0:15", (500, 230, 530, 246)), True),                 # right of 0.78 x img_w: not a left badge
    (dur("0:15 好", (30, 500, 60, 516)), True),
])
def test_unattached_badges(badge, kept):
    out = cl._attach_video_durations_and_reclassify([THUMB, badge], img_w=640)
    assert (badge in out) is kept and out[0] == THUMB


def test_time_row_on_a_thumbnail_still_names_it():
    out = cl._attach_video_durations_and_reclassify([THUMB, dur("12:30", (180, 230, 210, 246), kind="time")],
                                                    img_w=640)
    assert [it.name for it in out] == ["视频 12:30 "]


def test_badge_picks_the_thumbnail_whose_corner_is_nearest():
    upper, lower = pic((20, 100, 220, 250)), pic((20, 240, 220, 400))
    out = cl._attach_video_durations_and_reclassify([upper, lower, dur("0:15", (180, 240, 210, 256))], img_w=640)
    assert [it.kind for it in out] == ["video", "image"]


def test_no_width_no_attachment():
    items = [THUMB, dur("0:15", (180, 230, 210, 246))]
    assert cl._attach_video_durations_and_reclassify(items, img_w=0) == items
    assert cl._is_left_media_duration(items[1], img_w=640) is True
    assert cl._is_left_media_duration(items[1], img_w=200) is False


def test_a_badge_read_with_a_blank_by_its_colon_is_no_time_row(scene_ocr):
    # The engine reads the badge of the second of two stacked videos as
    # "03: 15"; within an analysis that is still the badge, not a time row.
    from scenes.generator import generate_scene
    from kestrix import chatlens

    shown = render(generate_scene(3074, "wide"))
    rows, _ = scene_ocr(shown)
    _text, meta = chatlens.build_pseudo_tree(shown.image, rows, origin=shown.origin)
    videos = [it for it in meta["items"] if it.kind == "video"]
    assert [v.name for v in videos] == [f"视频 {t.extras['duration']} " for t in shown.of_kind("video")]
    assert [it.name.strip() for it in meta["items"] if it.kind == "time"] == ["下午1:07"]
