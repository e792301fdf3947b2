"""findpic, findcolor and sample: regions filled in, counts clamped, and the
back-end preference rule of colour search."""
import sys

import numpy as np
import pytest

from .support import FakeCamera, fake_dxcam, in_new_thread, painted, scene_image

SCENE_X, SCENE_Y = 700, 100


@pytest.fixture(scope="module")
def scene():
    img = scene_image(100, 60, seed=31)
    img[(img == (1, 2, 3)).all(axis=2)] = (1, 2, 4)  # the colour 030201 only where put below
    img[10, 20] = img[10, 40] = img[50, 90] = (1, 2, 3)
    return img


@pytest.fixture
def on_screen(scene, xdisplay, tmp_path):
    with painted(scene, SCENE_X, SCENE_Y, tmp_path):
        yield scene


REGION = (SCENE_X, SCENE_Y, 100, 60)


def test_findcolor_gives_a_point_for_one_and_a_list_for_more(pixelseek, on_screen):
    first = (SCENE_X + 20, SCENE_Y + 10)
    assert pixelseek.findcolor("030201", REGION) == first
    assert pixelseek.findcolor("030201", REGION, n=0) == first
    assert pixelseek.findcolor("030201", REGION, n=5, dist=15) == [first, (SCENE_X + 40, SCENE_Y + 10),
                                                                    (SCENE_X + 90, SCENE_Y + 50)]
    assert pixelseek.findcolor("030201", REGION, n=5, dist=25) == [first, (SCENE_X + 90, SCENE_Y + 50)]
    assert pixelseek.findcolor("ABCDEF", (0, 0, 5, 5)) is None
    assert pixelseek.findcolor("ABCDEF", (0, 0, 5, 5), n=2) == []
    assert sorted(pixelseek.find_color_quick("030201", REGION, n=3, dist=1, random=True)) == sorted(
        pixelseek.findcolor("030201", REGION, n=3, dist=1))


def test_findcolor_without_region_searches_the_whole_screen(pixelseek, on_screen):
    assert pixelseek.findcolor("030201") == (SCENE_X + 20, SCENE_Y + 10)


def test_a_zero_width_region_is_searched_as_a_strip(pixelseek, on_screen):
    assert pixelseek.findcolor("030201", (SCENE_X + 20, SCENE_Y, 0, 60)) == (SCENE_X + 20, SCENE_Y + 10)
    assert pixelseek.sample((SCENE_X + 20, SCENE_Y, 0, 60)) == []


def test_findpic_finds_a_cut_patch(pixelseek, on_screen):
    patch = on_screen[20:40, 30:60]
    [hit] = pixelseek.findpic(patch, REGION)
    assert (hit.x, hit.y, hit.w, hit.h) == (SCENE_X + 30, SCENE_Y + 20, 30, 20)
    [hit] = pixelseek.find_pic_quick(patch)  # the whole virtual desktop
    assert (hit.x, hit.y) == (SCENE_X + 30, SCENE_Y + 20)
    assert len(pixelseek.findpic(patch, REGION, n=-2, sim=-1.0)) == 1


def test_sample_counts_and_seeds(pixelseek, on_screen):
    a = pixelseek.sample(REGION, 4, seed=3)
    assert a == pixelseek.sample_colors(REGION, n=4, seed=3) and len(a) == 4
    for x, y, colour in a:
        b, g, r = on_screen[y - SCENE_Y, x - SCENE_X].tolist()
        assert colour == f"{r:02X}{g:02X}{b:02X}"
    assert len(pixelseek.sample(REGION, -1)) == 1


def test_sample_checks_n_before_grabbing(pixelseek, monkeypatch):
    monkeypatch.setitem(sys.modules, "mss", None)
    monkeypatch.setitem(sys.modules, "PIL.ImageGrab", None)
    with pytest.raises(ValueError):
        pixelseek.sample((0, 0, 5, 5), n="many")
    with pytest.raises(TypeError):
        pixelseek.sample(None)


def test_colour_search_avoids_dxcam_without_numba_but_picture_search_uses_it(pixelseek, monkeypatch, xdisplay):
    frame = np.zeros((4, 4, 3), np.uint8)
    frame[1, 2] = (9, 9, 9)
    camera = FakeCamera([frame])
    monkeypatch.setitem(sys.modules, "dxcam", fake_dxcam(camera))
    monkeypatch.setattr(pixelseek, "_HAS_NUMBA", False)

    def searches():
        hits = pixelseek.findpic(frame[1:3, 1:4], (0, 0, 4, 4), prefer="dxcam")
        grabs_for_pic = len(camera.regions)
        colour = pixelseek.findcolor("090909", (0, 0, 4, 4), prefer="dxcam")
        return [(h.x, h.y) for h in hits], grabs_for_pic, colour, len(camera.regions)

    hits, grabs_for_pic, colour, grabs_after_colour = in_new_thread(searches)
    assert hits == [(1, 1)] and grabs_for_pic == 1
    assert grabs_after_colour == 1  # colour search grabbed through mss, not the camera
    assert colour is None  # the X screen is black there


def test_region_errors_of_the_short_forms(pixelseek):
    with pytest.raises(ValueError):
        pixelseek.findcolor("000000", (0, 0, 1))
    with pytest.raises(TypeError):
        pixelseek.findpic(np.zeros((1, 1, 3), np.uint8), 5)
