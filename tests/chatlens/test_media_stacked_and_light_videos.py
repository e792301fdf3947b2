"""Videos the pixels must part and bound: two thumbnails stacked at the
client's short gap in a JPEG copy (the thumbnails' edges ring into the gap,
so no row of it is the background exactly), a light screen recording whose
blurred rules come out as thin bands of near-background inside it, and a
text bubble that only names a video."""
from __future__ import annotations

import pytest

import kestrix.chatlens as cl
from chat_items import box
from scenes import ChatScene, Text, Video, render
from scenes.model import Spacing
from scenes.scoring import perfect_rows

PHOTO = dict(w=200, h=150)
SCREEN = dict(w=160, h=90, content="screenshot", border=True)


def _analysed(scene):
    shown = render(scene)
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    return shown, meta["items"]


def _media(items):
    return [it for it in items if it.kind in ("video", "image", "media", "time")]


STACKS = [
    pytest.param(PHOTO, 7, 80, 1.0, "left", id="photos-gap7-q80"),
    pytest.param(PHOTO, 7, 88, 1.5, "right", id="photos-gap7-q88-150-own"),
    pytest.param(PHOTO, 10, 80, 1.5, "left", id="photos-gap10-q80-150"),
    pytest.param(SCREEN, 7, 80, 1.5, "left", id="screens-gap7-q80-150"),
    pytest.param(SCREEN, 10, None, 1.0, "right", id="screens-gap10-png-own"),
]


@pytest.mark.parametrize("look, gap, quality, scale, side", STACKS)
def test_two_stacked_videos_are_two_videos_each_with_its_duration(look, gap, quality, scale, side):
    shown, items = _analysed(ChatScene(
        width=700, scale=scale, jpeg_quality=quality, avatars=True, spacing=Spacing(entry_gap=20, run_gap=gap),
        entries=(Text("left", "看这个"), Video(side, "1:05", seed=3, **look), Video(side, "0:42", seed=9, **look),
                 Text("left", "好的"))))
    assert [(it.kind, it.side, it.name.split()) for it in _media(items)] == \
        [("video", side, ["视频", "1:05"]), ("video", side, ["视频", "0:42"])]
    for it, truth in zip(_media(items), shown.of_kind("video")):
        assert abs(it.rect[1] - truth.rect[1]) <= scale * 4 and abs(it.rect[3] - truth.rect[3]) <= scale * 4


@pytest.mark.parametrize("content, w, h, scale, quality", [
    ("screenshot", 200, 150, 1.0, None), ("screenshot", 200, 150, 1.25, 85), ("screenshot", 200, 150, 2.0, None),
    ("screenshot", 120, 200, 2.0, 85), ("document", 200, 150, 2.0, None), ("document", 120, 200, 1.5, None)])
def test_a_light_screen_recording_is_one_video_to_its_edges(content, w, h, scale, quality):
    """A recording's list rules, blurred, draw bands of rows within a few
    levels of the chat background, and a page's blank margins have no
    texture; the thumbnail still reaches its edges and its duration badge,
    and its light frame with the play mark at the centre makes it a video."""
    shown, items = _analysed(ChatScene(
        width=700, scale=scale, jpeg_quality=quality, avatars=True,
        entries=(Text("left", "看这个"), Video("left", "2:15", w=w, h=h, seed=5, content=content),
                 Text("right", "收到"))))
    (truth,) = shown.of_kind("video")
    (video,) = _media(items)
    assert (video.kind, video.name.split()) == ("video", ["视频", "2:15"])
    assert abs(video.rect[1] - truth.rect[1]) <= scale * 4 and abs(video.rect[3] - truth.rect[3]) <= scale * 4
    assert abs(video.rect[0] - truth.rect[0]) <= scale * 8 and abs(video.rect[2] - truth.rect[2]) <= scale * 8
    assert not any("2:15" in it.name for it in items if it.kind == "message")


@pytest.mark.parametrize("scale", [1.0, 1.5])
def test_a_text_bubble_naming_a_video_is_a_message(scale):
    _shown, items = _analysed(ChatScene(width=700, scale=scale, avatars=True, entries=(
        Text("left", "给你看个视频"), Text("right", "这个视频不错"), Text("left", "下载好了吗"))))
    assert [(it.kind, it.name.strip()) for it in items] == \
        [("message", "给你看个视频"), ("message", "这个视频不错"), ("message", "下载好了吗")]


def test_the_block_classifier_alone_keeps_the_video_word_a_video():
    """Without a screenshot the classifier has only the text: a short line
    naming a video is the video's label."""
    shown = render(ChatScene(width=700, entries=(Text("left", "给你看个视频"),)))
    (msg,) = shown.of_kind("message")
    boxes = [box(tb.text, *tb.rect) for tb in shown.text_boxes]
    it = cl._classify_message_block(shown.local_rect(msg), boxes, bgr=None, img_w=shown.width)
    assert it.kind == "video"


@pytest.mark.parametrize("w, h, scale, border", [(160, 90, 2.0, True), (120, 200, 1.25, False)])
def test_a_light_video_is_named_after_its_badge_read_again(scene_ocr, w, h, scale, border):
    """The page engine reads no line on a light page's thumbnail; the video,
    found by its play mark, is named after the duration its corner shows."""
    shown = render(ChatScene(width=700, scale=scale, avatars=True, entries=(
        Text("left", "看这个"), Video("left", "2:15", w=w, h=h, seed=5, content="document", border=border),
        Text("right", "收到"))))
    _text, meta = cl.build_pseudo_tree(shown.image, scene_ocr.rows(shown), origin=shown.origin,
                                       ocr_engine=cl._get_crop_ocr_engine())
    assert [(it.kind, it.name.split()) for it in _media(meta["items"])] == [("video", ["视频", "2:15"])]


@pytest.mark.parametrize("look", [PHOTO, dict(w=114, h=64)], ids=["photo", "small"])
def test_a_video_under_its_nickname_row_in_a_jpeg_copy_keeps_its_badge_and_sender(look):
    """The JPEG copy rings into the short gap under a nickname row, so the
    row and the thumbnail come as one block; the row, told by its pixels,
    is no text of the thumbnail's."""
    a, b = "王小明 @ 微信", "李娜 @ 远景科技"
    _shown, items = _analysed(ChatScene(
        width=720, jpeg_quality=85, avatars=True, spacing=Spacing(entry_gap=18, run_gap=8),
        entries=(Text("left", "大家看看", sender=a), Video("left", "0:37", seed=21, sender=b, **look),
                 Text("left", "这个不错啊", sender=b), Video("left", "1:12", seed=22, sender=a, **look),
                 Video("left", "3:05", seed=23, sender=a, **look))))
    assert [(it.name.split(), it.extras.get("sender")) for it in items if it.kind == "video"] == \
        [(["视频", "0:37"], b), (["视频", "1:12"], a), (["视频", "3:05"], a)]
    assert not any(":" in it.name for it in items if it.kind in ("message", "time"))
