"""The generator's second videos draw: the videos draw's scenes with small
landscape videos, title cards, grey frames, videos between two messages
of one member and videos cut by the view's top or bottom edge; a title's
print recorded where it is drawn, in the frame's middle."""
from __future__ import annotations

import pytest

from scenes import Text, Video, render
from scenes import generator

SEEDS = range(1000, 1060)


def _entries(seed, profile="videos2"):
    return list(getattr(generator.generate_scene(seed, profile), "entries", ()))


@pytest.fixture(scope="module")
def drawn():
    return [e for seed in SEEDS for e in _entries(seed)]


def test_the_second_videos_draw_keeps_each_seeds_look():
    for seed in (1001, 1004, 1057):
        videos, second = generator.generate_scene(seed, "videos"), generator.generate_scene(seed, "videos2")
        assert (second.scale, second.font, second.width) == (videos.scale, videos.font, videos.width)


def _between_one_members_messages(entries):
    return any(isinstance(a, Text) and isinstance(b, Video) and isinstance(c, Text) and b.sender
               and a.sender == b.sender == c.sender for a, b, c in zip(entries, entries[1:], entries[2:]))


LOOKS = [
    ("a small landscape frame", lambda e: isinstance(e, Video) and e.w <= 150 and e.w > e.h),
    ("a title card", lambda e: isinstance(e, Video) and e.title),
    ("a grey frame", lambda e: isinstance(e, Video) and e.content == "grey"),
]


@pytest.mark.parametrize("name, shows", LOOKS, ids=[name for name, _ in LOOKS])
def test_each_second_look_is_drawn(drawn, name, shows):
    assert any(shows(e) for e in drawn), name


def test_a_video_stands_between_two_messages_of_its_member():
    assert any(_between_one_members_messages(_entries(seed)) for seed in SEEDS)


def test_the_view_cuts_videos_at_its_top_and_at_its_bottom_edge():
    cut = set()
    for seed in SEEDS:
        scene = generator.generate_scene(seed, "videos2")
        if getattr(scene, "scroll", None) is None:
            continue
        shown = render(scene)
        for t in shown.of_kind("video"):
            x1, y1, x2, y2 = t.local_rect(shown.origin)
            if y1 <= 0:
                cut.add("top")
            if y2 >= shown.image.size[1]:
                cut.add("bottom")
    assert cut == {"top", "bottom"}


def test_a_title_is_recorded_in_the_middle_of_its_frame():
    for seed in SEEDS:
        scene = generator.generate_scene(seed, "videos2")
        titles = {e.title for e in getattr(scene, "entries", ()) if isinstance(e, Video) and e.title}
        shown = render(scene) if titles else None
        boxes = [b for b in shown.text_boxes if b.text in titles] if shown else []
        for b in boxes:
            frames = [t.local_rect(shown.origin) for t in shown.of_kind("video")]
            cy = (b.rect[1] + b.rect[3]) / 2
            assert any(x1 <= b.rect[0] and b.rect[2] <= x2 and y1 + (y2 - y1) * 0.25 <= cy <= y2 - (y2 - y1) * 0.2
                       for x1, y1, x2, y2 in frames)
        if boxes:
            return
    pytest.fail("no title card shown whole in the seeds")
