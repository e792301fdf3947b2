"""The play button of a video thumbnail, told from the pixels of rendered chat scenes."""
import numpy as np
import pytest

import kestrix.chatlens as cl
from scenes.model import ChatScene, Picture, Video, Voice
from scenes.render import render

INFO_KEYS = ["d", "asym", "ring_e", "r", "p2"]


@pytest.fixture(scope="module")
def media_scene():
    return render(ChatScene(key="play_icons", origin=(100, 50), entries=(
        Picture("left", 180, 135, seed=7), Video("left", duration="0:15", seed=11),
        Video("left", duration="1:05", w=160, h=220, seed=3), Picture("left", 200, 300, seed=2),
        Voice("left", 6), Video("right", seed=5), Picture("right", 150, 200, seed=9))))


def test_videos_have_a_play_button_and_pictures_do_not(media_scene):
    bgr = media_scene.bgr()
    for truth in media_scene.of_kind("image", "video"):
        rect = media_scene.local_rect(truth)
        score, info = cl._video_play_icon_score(bgr, rect)
        assert cl._rect_has_video_play_icon(bgr, rect) is (truth.kind == "video"), truth
        if truth.kind == "video":
            assert score >= 4 and list(info) == INFO_KEYS and all(isinstance(v, float) for v in info.values())


def test_small_and_missing_inputs_score_nothing(media_scene):
    bgr = media_scene.bgr()
    x1, y1, x2, y2 = media_scene.local_rect(media_scene.of_kind("video")[0])
    assert cl._video_play_icon_score(bgr, (x1, y1, x1 + 47, y2)) == (0, {})
    assert cl._video_play_icon_score(None, (x1, y1, x2, y2)) == (0, {})
    assert cl._rect_has_video_play_icon(None, (x1, y1, x2, y2)) is False
    assert cl._video_play_icon_score(bgr, (-500, -500, -10, -10)) == (0, {})


def test_smallest_rect_is_analysed_and_edges_clamp(media_scene):
    bgr = media_scene.bgr()
    x1, y1, x2, y2 = media_scene.local_rect(media_scene.of_kind("video")[0])
    cx, cy = (x1 + x2) // 2, (y1 + y2) // 2
    score, _ = cl._video_play_icon_score(bgr, (cx - 24, cy - 24, cx + 24, cy + 24))
    assert 0 <= score <= 5
    h, w = bgr.shape[:2]
    assert cl._video_play_icon_score(bgr, (w - 100, h - 100, w + 400, h + 400))[0] in range(6)


def test_flat_and_noisy_blocks_have_no_button():
    flat = np.full((200, 200, 3), 128, np.uint8)
    noise = np.random.default_rng(4).integers(0, 256, (200, 200, 3), dtype=np.uint8)
    assert cl._video_play_icon_score(flat, (0, 0, 200, 200)) == (0, {})
    assert cl._rect_has_video_play_icon(noise, (0, 0, 200, 200)) is False


@pytest.mark.parametrize("bad, error", [
    (np.zeros((100, 100, 4, 2), np.uint8), TypeError),   # not an image array
    (np.zeros((100, 100), np.uint8), RuntimeError),       # no colour channels
])
def test_not_a_colour_image_fails_loudly(bad, error):
    with pytest.raises(error):
        cl._video_play_icon_score(bad, (0, 0, 100, 100))
