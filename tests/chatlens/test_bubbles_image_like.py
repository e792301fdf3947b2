"""Picture and video thumbnails found from texture alone, and the merge of
their fragments."""
import json
import os
import subprocess
import sys
import textwrap
from pathlib import Path

import pytest

from bubble_helpers import canvas, paint, texture
from kestrix import chatlens as cl
from scenes import render_library_scene


def inside(inner, outer, slack=0):
    return (inner[0] >= outer[0] - slack and inner[1] >= outer[1] - slack
            and inner[2] <= outer[2] + slack and inner[3] <= outer[3] + slack)


def test_nothing_without_texture():
    assert cl._detect_image_like_rects(None) == []
    assert cl._detect_image_like_rects(canvas(400, 300)) == []


def test_one_photo_gives_one_rect_around_it():
    img = texture(canvas(600, 500), (40, 60, 240, 210), seed=1)
    (rect,) = cl._detect_image_like_rects(img)
    assert inside((40, 60, 240, 210), rect) and inside(rect, (40, 60, 240, 210), slack=10)


def test_media_scene_pictures_and_video_are_found():
    scene = render_library_scene("media")
    found = cl._detect_image_like_rects(scene.bgr())
    media = [t.local_rect(scene.origin) for t in scene.truth if t.kind in ("image", "video")]
    assert len(media) == 3
    for m in media:  # a textured bubble right above a picture may join it
        assert any(inside(m, r, slack=2) for r in found), m
    assert found == sorted(found, key=lambda r: r[1])


def test_pictures_across_the_texture_bands_of_a_tall_screenshot_are_found_whole():
    # A band of a 1000 px wide screenshot holds 1048 rows: each picture lies
    # across a seam between two bands, and the last band is short.
    pictures = [(100, 980, 400, 1130), (500, 2040, 800, 2200), (150, 2290, 450, 2440)]
    img = canvas(2450, 1000)
    for seed, rect in enumerate(pictures):
        texture(img, rect, seed=seed)
    found = cl._detect_image_like_rects(img)
    assert len(found) == len(pictures)
    for rect, picture in zip(found, pictures):
        assert inside(picture, rect) and inside(rect, picture, slack=10)


# The texture map of a screenshot within one band is worked out in one
# stripe per OpenCV thread; with one thread, whole.
STRIPES_PROBE = """
import json, sys
sys.path[:0] = [{repo!r}, {tests!r}, {here!r}]
import numpy as np
from bubble_helpers import canvas, texture
from kestrix import chatlens as cl
from scenes import render_library_scene
shots = [render_library_scene(name).bgr() for name in ("media", "media_pairs")]
img = canvas(600, 640)  # three stripes meet at rows 200 and 400
for seed, rect in enumerate([(40, 200, 240, 300), (300, 330, 520, 400), (60, 380, 300, 470), (350, 120, 600, 210)]):
    texture(img, rect, seed=seed)
shots.append(img)
print(json.dumps([cl._detect_image_like_rects(shot) for shot in shots]))
"""


def image_like_rects_with_opencv_threads(threads: int):
    tests = Path(__file__).resolve().parents[1]
    code = textwrap.dedent(STRIPES_PROBE.format(repo=str(tests.parent), tests=str(tests), here=str(Path(__file__).parent)))
    env = dict(os.environ, KESTRIX_OPENCV_THREADS=str(threads))
    done = subprocess.run([sys.executable, "-c", code], env=env, capture_output=True, text=True, timeout=120)
    assert done.returncode == 0, done.stderr
    return json.loads(done.stdout.splitlines()[-1])


def test_texture_map_in_stripes_equals_the_whole():
    whole = image_like_rects_with_opencv_threads(1)
    assert all(whole)  # every screenshot shows pictures
    assert image_like_rects_with_opencv_threads(3) == whole


def test_blocks_wider_than_three_quarters_are_dropped():
    assert cl._detect_image_like_rects(texture(canvas(600, 500), (20, 100, 480, 300))) == []


@pytest.mark.parametrize("red, kept", [(150, False), (185, True)])
def test_green_textured_blocks_are_sent_bubbles(red, kept):
    img = canvas(600, 500)
    noise = texture(canvas(150, 200), (0, 0, 200, 150), seed=5).astype(int) * 100 // 255 - 50
    block = noise + (160, 200, red)
    img[100:250, 50:250] = block.clip(0, 255).astype("uint8")
    assert (len(cl._detect_image_like_rects(img)) == 1) is kept


def test_detection_follows_the_pixels_when_the_buffer_changes():
    img = texture(canvas(600, 500), (40, 60, 240, 210), seed=1)
    assert len(cl._detect_image_like_rects(img)) == 1
    paint(img, (0, 0, 500, 600), (237, 237, 237))
    assert cl._detect_image_like_rects(img) == []


R1, R2, R3 = (0, 0, 100, 100), (300, 50, 400, 150), (0, 105, 100, 200)


@pytest.mark.parametrize("rects, options, expected", [
    ([(0, 0, 100, 50), (0, 55, 100, 90)], dict(y_gap=6, x_overlap_ratio=0.5), [(0, 0, 100, 90)]),
    ([(0, 0, 100, 50), (0, 57, 100, 90)], dict(y_gap=6, x_overlap_ratio=0.5), [(0, 0, 100, 50), (0, 57, 100, 90)]),
    ([(0, 0, 100, 80), (0, 89, 100, 169)], {}, [(0, 0, 100, 169)]),
    ([(0, 0, 100, 80), (0, 90, 100, 170)], {}, [(0, 0, 100, 80), (0, 90, 100, 170)]),
    ([(0, 0, 40, 20), (30, 28, 70, 48)], {}, [(0, 0, 70, 48)]),
    ([(0, 0, 40, 20), (40, 28, 80, 48)], {}, [(0, 0, 40, 20), (40, 28, 80, 48)]),
    ([R3, R2, R1], {}, [R1, R2, R3]),
    ([(0, 0, 100, 60), (0, 62, 100, 101)], dict(max_height=100), [(0, 0, 100, 60), (0, 62, 100, 101)]),
    ([(0, 0, 100, 60), (0, 62, 100, 100)], dict(max_height=100), [(0, 0, 100, 100)]),
    ([], {}, []),
])
def test_merge_rects(rects, options, expected):
    given = list(rects)
    assert cl._merge_rects(rects, **options) == expected
    assert rects == given


def test_merge_options_are_keyword_only():
    with pytest.raises(TypeError):
        cl._merge_rects([R1], 6)
