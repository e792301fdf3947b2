"""The play button of a video thumbnail, told from the pixels of rendered chat scenes."""
import numpy as np
import pytest

import kestrix.chatlens as cl
from scenes.model import ChatScene, Picture, Video, Voice
from scenes.render import render

INFO_KEYS = ["d", "asym", "ring_e", "r", "p2", "lean"]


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


def ten_pass_score(bgr, rect):
    """The score as the play-button test defines it, spelled out slowly: a
    Hough pass for each accumulator threshold 14, 16, ..., 32, every circle
    measured with NumPy masks over the whole inner region."""
    import cv2

    x1, y1, x2, y2 = (int(v) for v in rect)
    x1, y1, x2, y2 = max(0, x1), max(0, y1), min(bgr.shape[1], x2), min(bgr.shape[0], y2)
    bw, bh = x2 - x1, y2 - y1
    if bw < 48 or bh < 48:
        return 0, {}
    thumb = bgr[y1:y2, x1:x2]
    grey = cv2.cvtColor(np.ascontiguousarray(thumb[int(bh * 0.18):int(bh * 0.82), int(bw * 0.12):int(bw * 0.88)]),
                        cv2.COLOR_BGR2GRAY)
    gh, gw = grey.shape
    s, big_s, cx, cy = min(gh, gw), max(gh, gw), gw // 2, gh // 2
    blur = cv2.GaussianBlur(grey, (5, 5), 0)
    edges = cv2.Canny(blur, 40, 120)
    rows, cols = np.mgrid[0:gh, 0:gw]
    best = None
    for p2 in range(14, 33, 2):
        circles = cv2.HoughCircles(blur, cv2.HOUGH_GRADIENT, dp=1.1, minDist=max(20, gh // 2), param1=80, param2=p2,
                                   minRadius=max(5, int(s * 0.06)), maxRadius=int(s * 0.28))
        for x, y, r in ([] if circles is None else circles[0].astype(float)):
            d = abs(x - cx) + abs(y - cy)
            dist2 = (cols - x) ** 2 + (rows - y) ** 2
            disk = dist2 <= (0.75 * r) ** 2
            halves = dist2 <= (0.62 * r) ** 2
            left, right = grey[halves & (cols < x - 1)], grey[halves & (cols > x + 1)]
            if d > 0.22 * big_s or not disk.any() or len(left) < 8 or len(right) < 8:
                continue
            asym = right.mean() - left.mean()
            ring = ((0.7 * r) ** 2 <= dist2) & (dist2 <= (1.05 * r) ** 2)
            ring_e = edges[ring].mean() if ring.any() else 0.0
            bright = cols[halves & (grey >= 200)]
            span = int(bright.max()) - int(bright.min()) if bright.size else 0
            lean = ((bright.min() + bright.max()) / 2 - bright.mean()) / span if span > 0 else 0.0
            points_right = lean >= 0.08 and bright.size >= 6 and asym >= -5.0   # the halves not far the other way
            score = 2 * (asym > 2.0 or points_right) + (asym > 5.0 or points_right) + (ring_e > 4.0) + (r >= 0.08 * s)
            if best is None or score > best[0] or (score == best[0] and d < best[1]):
                best = (int(score), d, asym, ring_e, r, float(p2), float(lean))
    return (0, {}) if best is None else (best[0], dict(zip(INFO_KEYS, best[1:])))


def thumbnail_table(scene):
    """Every picture and video of the scene, and squares of three sizes slid
    over it: avatars, glyphs, parts of thumbnails and off-centre buttons give
    circles that only the lower thresholds find."""
    bgr = scene.bgr()
    yield from ((bgr, scene.local_rect(t)) for t in scene.of_kind("image", "video"))
    for side in (56, 90, 140):
        for y in range(0, bgr.shape[0] - side, side // 2 + 7):
            for x in range(0, bgr.shape[1] - side, side // 2 + 11):
                yield bgr, (x, y, x + side, y + side)
    yield np.random.default_rng(4).integers(0, 256, (200, 200, 3), dtype=np.uint8), (0, 0, 200, 200)


def test_score_is_the_best_circle_over_all_ten_thresholds(media_scene):
    found_at = set()
    for bgr, rect in thumbnail_table(media_scene):
        score, info = cl._video_play_icon_score(bgr, rect)
        want_score, want_info = ten_pass_score(bgr, rect)
        assert score == want_score and list(info) == list(want_info), rect
        assert info == pytest.approx(want_info, rel=1e-9, abs=1e-9), rect
        found_at.add(info.get("p2"))
    assert None in found_at and 14.0 in found_at and max(p for p in found_at if p) > 14.0   # higher passes count
