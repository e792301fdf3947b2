"""The generator's videos draw: the wide draw's scenes with more videos,
now and then with a camera icon in the duration badge, a light band along
the frame's bottom edge or a tall portrait frame, a time row right under a
video, and short replies that read like a duration; each video drawn where
its truth says, its badge's text recorded where it is drawn."""
from __future__ import annotations

import re

import numpy as np
import pytest

from scenes import Text, Time, Video, render
from scenes import generator
from scenes.media import video_thumbnail
from scenes.look import Look

SEEDS = range(1000, 1060)
DURATION = re.compile(r"^(\d{1,2}:)?\d{1,2}:\d{2}$")


def _entries(seed, profile="videos"):
    return list(getattr(generator.generate_scene(seed, profile), "entries", ()))


@pytest.fixture(scope="module")
def drawn():
    return [e for seed in SEEDS for e in _entries(seed)]


def test_the_videos_draw_keeps_each_seeds_look():
    for seed in (1001, 1004, 1057):
        wide, videos = generator.generate_scene(seed), generator.generate_scene(seed, "videos")
        assert (videos.scale, videos.font, videos.width) == (wide.scale, wide.font, wide.width)


LOOKS = [
    ("a camera icon in the badge", lambda e: isinstance(e, Video) and e.badge_icon),
    ("a light band along the bottom edge", lambda e: isinstance(e, Video) and e.band > 0),
    ("a tall portrait frame", lambda e: isinstance(e, Video) and e.h >= 2.2 * e.w),
    ("a reply reading like a duration", lambda e: isinstance(e, Text) and DURATION.match(e.text)),
]


@pytest.mark.parametrize("name, shows", LOOKS, ids=[name for name, _ in LOOKS])
def test_each_further_look_is_drawn(drawn, name, shows):
    assert any(shows(e) for e in drawn), name


def test_a_time_row_stands_right_under_some_video():
    assert any(isinstance(a, Video) and isinstance(b, Time)
               for seed in SEEDS for a, b in zip(_entries(seed), _entries(seed)[1:]))


def test_the_wide_draw_keeps_its_videos_plain():
    wide = [e for seed in SEEDS for e in _entries(seed, "wide") if isinstance(e, Video)]
    assert wide and not any(v.badge_icon or v.band for v in wide)


def test_a_light_band_lightens_the_frames_bottom_and_the_camera_widens_the_badge():
    m = Look(1.0)
    plain = Video("left", duration="1:45", w=200, h=150, seed=3, content="dark")
    banded = np.asarray(video_thumbnail(Video(**{**plain.__dict__, "band": 0.3}), m).convert("L"), np.float32)
    bare = np.asarray(video_thumbnail(plain, m).convert("L"), np.float32)
    assert banded[-30:-25, :60].mean() > bare[-30:-25, :60].mean() + 100
    assert np.allclose(banded[:60], bare[:60])
    white = Video("left", duration="1:45", w=200, h=150, seed=3, content="white")
    badge_columns = lambda video: int((np.asarray(video_thumbnail(video, m).convert("L"))[-30:-3] < 160)
                                      .any(axis=0).sum())
    assert badge_columns(Video(**{**white.__dict__, "badge_icon": True})) > badge_columns(white) + 5


def test_a_videos_badge_text_is_recorded_inside_its_frame():
    for seed in SEEDS:
        scene = generator.generate_scene(seed, "videos")
        if not any(isinstance(e, Video) and e.band for e in getattr(scene, "entries", ())):
            continue
        shown = render(scene)
        for t in shown.truth:
            if t.kind != "video" or not t.extras.get("duration") or t.text == "视频":
                continue
            x1, y1, x2, y2 = t.local_rect(shown.origin)
            assert any(b.text == t.extras["duration"] and x1 <= b.rect[0] and b.rect[2] <= x2 and b.rect[3] <= y2
                       for b in shown.text_boxes)
        return
    pytest.fail("no banded video in the seeds")
