"""Large chat windows at six display scales: the screen size (a 4K screen's
window at 200 % and 250 %), a view full to its edges with its truth inside,
both fonts."""
from __future__ import annotations

import pytest

from scenes.fonts import FACE_NAMES
from scenes.large_windows import (LARGE_WINDOW_SCALES, SCENES_PER_SCALE, large_window_chat, large_window_names,
                                  large_window_size, render_large_window)

NAMES = [f"large_{int(s * 100)}_0" for s in LARGE_WINDOW_SCALES]


def test_twenty_windows_five_per_scale():
    names = large_window_names()
    assert len(names) == len(set(names)) == len(LARGE_WINDOW_SCALES) * SCENES_PER_SCALE >= 20


@pytest.mark.parametrize("name", NAMES)
def test_window_fills_the_screen_size_with_truth_inside(name):
    scene = render_large_window(name)
    w, h = large_window_size(float(name.split("_")[1]) / 100)
    assert (scene.width, scene.height) == (w, h)
    assert len(scene.truth) >= 2 and scene.text_boxes
    for item in (*scene.truth, *scene.text_boxes):
        x1, y1, x2, y2 = item.rect
        assert 0 <= x1 < x2 <= scene.width and 0 <= y1 < y2 <= scene.height


def test_windows_draw_their_scale_in_both_fonts():
    chats = [large_window_chat(s, i) for s in LARGE_WINDOW_SCALES for i in range(SCENES_PER_SCALE)]
    assert {c.scale for c in chats} == set(LARGE_WINDOW_SCALES)
    assert {c.font for c in chats} == set(FACE_NAMES)
    assert all((c.width, c.height) == large_window_size(c.scale) for c in chats)
    assert large_window_size(2.5)[0] == 2 * large_window_size(1.0)[0]


def test_the_same_name_renders_the_same_pixels():
    assert render_large_window("large_125_2").digest() == render_large_window("large_125_2").digest()


@pytest.mark.parametrize("name", ["large_300_0", "large_100_9", "small_100_0"])
def test_unknown_windows_are_refused(name):
    with pytest.raises(KeyError):
        render_large_window(name)
