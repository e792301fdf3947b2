"""Large chat windows at four display scales: the screen size, the truth
and the drawn lines enlarged with the pixels, a view full to its edges."""
from __future__ import annotations

import pytest

from scenes.large_windows import (LARGE_WINDOW_SCALES, LARGE_WINDOW_SIZE, SCENES_PER_SCALE, enlarged,
                                  large_window_chat, large_window_names, render_large_window)
from scenes.render import render

NAMES = [f"large_{int(s * 100)}_0" for s in LARGE_WINDOW_SCALES]


def test_twenty_windows_five_per_scale():
    names = large_window_names()
    assert len(names) == len(set(names)) == len(LARGE_WINDOW_SCALES) * SCENES_PER_SCALE >= 20


@pytest.mark.parametrize("name", NAMES)
def test_window_fills_the_screen_size_with_truth_inside(name):
    scene = render_large_window(name)
    w, h = LARGE_WINDOW_SIZE
    assert abs(scene.width - w) <= 1 and abs(scene.height - h) <= 1
    assert len(scene.truth) >= 2 and scene.text_boxes
    for item in (*scene.truth, *scene.text_boxes):
        x1, y1, x2, y2 = item.rect
        assert 0 <= x1 < x2 <= scene.width and 0 <= y1 < y2 <= scene.height


def test_enlarging_scales_pixels_truth_and_lines_alike():
    base = render(large_window_chat(1.5, 1))
    big = enlarged(base, 1.5)
    assert (big.width, big.height) == (round(base.width * 1.5), round(base.height * 1.5))
    assert [t.text for t in big.truth] == [t.text for t in base.truth]
    for small, large in zip(base.text_boxes, big.text_boxes):
        assert large.rect == tuple(round(v * 1.5) for v in small.rect)


def test_the_same_name_renders_the_same_pixels():
    assert render_large_window("large_125_2").digest() == render_large_window("large_125_2").digest()


@pytest.mark.parametrize("name", ["large_200_0", "large_100_9", "small_100_0"])
def test_unknown_windows_are_refused(name):
    with pytest.raises(KeyError):
        render_large_window(name)
