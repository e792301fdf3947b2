"""The generator's third videos draw: the second draw's scenes with small
dark landscape thumbnails of little texture and a small play mark, title
cards whose lines of print are recorded under the mark inside the frame,
and two videos of one member in a run."""
from __future__ import annotations

import pytest

from scenes import Video, render
from scenes import generator

SEEDS = range(1000, 1040)


@pytest.fixture(scope="module")
def scenes():
    return {seed: generator.generate_scene(seed, "videos3") for seed in SEEDS}


def _videos(scene):
    return [e for e in getattr(scene, "entries", ()) if isinstance(e, Video)]


def test_the_third_draw_keeps_each_seeds_look(scenes):
    for seed in (1001, 1004, 1017):
        second = generator.generate_scene(seed, "videos2")
        assert (scenes[seed].scale, scenes[seed].font, scenes[seed].width) == \
            (second.scale, second.font, second.width)


def test_small_dark_thumbnails_have_a_small_mark(scenes):
    dark = [v for s in scenes.values() for v in _videos(s) if v.content == "night"]
    assert dark
    assert all(64 <= v.h <= 120 and v.w > v.h and 2 * v.mark_radius < 0.15 * v.h for v in dark)


def test_two_videos_of_one_member_stand_in_a_run(scenes):
    assert any(isinstance(a, Video) and isinstance(b, Video) and a.side == b.side and a.sender == b.sender
               for s in scenes.values() for a, b in zip(s.entries, s.entries[1:]) if hasattr(s, "entries"))


def test_a_title_cards_print_is_recorded_under_its_mark_inside_the_frame(scenes):
    for scene in scenes.values():
        lines = {line for v in _videos(scene) for line in v.print_lines}
        if not lines:
            continue
        shown = render(scene)
        frames = [t.local_rect(shown.origin) for t in shown.of_kind("video")]
        boxes = [b for b in shown.text_boxes if b.text in lines]
        for b in boxes:
            cy = (b.rect[1] + b.rect[3]) / 2
            assert any(x1 <= b.rect[0] and b.rect[2] <= x2 and (y1 + y2) / 2 < cy < y2 for x1, y1, x2, y2 in frames)
        if boxes:
            return
    pytest.fail("no title card with print shown in the seeds")
