"""Colour matching in images (first hit, spaced points, random picks, the
kernels and the index arrays), colour points and sampling on the X screen,
and find_colors."""
import random

import numpy as np
import pytest

from .support import painted, scene_image


def spaced(points, limit, dist):
    """The spacing rule, written plainly: the reference for the pickers."""
    kept = []
    for x, y in points:
        if all((x - kx) ** 2 + (y - ky) ** 2 >= dist * dist for kx, ky in kept):
            kept.append((x, y))
            if len(kept) >= limit:
                break
    return kept


def matching(hay, rgb, tol):
    diff = np.abs(hay.astype(np.int16) - np.array(rgb[::-1], np.int16))
    ys, xs = np.nonzero((diff <= tol).all(axis=2))
    return list(zip(xs.tolist(), ys.tolist()))


@pytest.fixture(scope="module")
def speckled():
    """Random pixels with a sprinkling of one exact colour."""
    hay = scene_image(90, 70, seed=8)
    rng = np.random.default_rng(9)
    for _ in range(150):
        hay[rng.integers(0, 70), rng.integers(0, 90)] = (0, 128, 255)  # blue, green, red
    return hay


def test_find_color_gives_the_first_match_in_row_major_order(pixelseek, speckled):
    expected = matching(speckled, (255, 128, 0), 0)[0]
    assert pixelseek.find_color(speckled, "FF8000") == expected
    assert pixelseek.find_color(speckled, "FF8000", use_numba=False) == expected
    assert pixelseek.find_color(speckled, (255, 128, 0), origin=(100, 50)) == (expected[0] + 100, expected[1] + 50)


@pytest.mark.parametrize("sim", [1.0, 0.9, 0.8])
def test_tolerance_follows_sim(pixelseek, speckled, sim):
    tol = pixelseek.sim_to_tolerance(sim)
    assert pixelseek.find_color(speckled, "7F7F7F", sim=sim) == (matching(speckled, (127, 127, 127), tol) or [None])[0]


def test_channels_never_wrap_around(pixelseek):
    img = np.zeros((1, 2, 3), np.uint8)
    img[0, 1] = (255, 0, 0)
    assert pixelseek.find_color(img, (0, 0, 255), sim=0.99) == (1, 0)  # blue 255 against 0 differs by 255
    assert pixelseek.find_color(img[:, :1], (0, 0, 255), sim=0.99) is None
    assert pixelseek.find_color(img, "000001", sim=0.0) == (0, 0)


def test_a_one_colour_image_gives_points_eight_apart(pixelseek):
    img = np.full((3, 80, 3), 9, np.uint8)
    pts = pixelseek.find_color_points(img, "090909", origin=(1, 2))
    assert pts == [(1 + 8 * i, 2) for i in range(10)]
    assert pixelseek.find_color_points(img, "090909", min_dist=0, max_results=3) == [(0, 0), (1, 0), (2, 0)]
    assert pixelseek.find_color_points(img, "090909", min_dist=-4, max_results=2) == [(0, 0), (1, 0)]
    assert pixelseek.find_color_points(img, "090909", max_results=0) == [(0, 0)]
    assert pixelseek.find_color_points(img, "FFFFFF") == []


@pytest.mark.parametrize("limit, dist", [(10, 8), (50, 3), (5, 0), (1, 100)])
def test_spaced_points_follow_the_spacing_rule(pixelseek, speckled, limit, dist):
    expected = spaced(matching(speckled, (255, 128, 0), 0), limit, dist)
    assert pixelseek.find_color_points(speckled, "FF8000", max_results=limit, min_dist=dist) == expected
    assert pixelseek._pick_color_points_scan(speckled, 255, 128, 0, 0, limit, dist, 0, 0) == expected
    pts, count = pixelseek._scan_color_multi_numba(speckled, 0, 128, 255, 0, limit, dist) if pixelseek.has_numba() \
        else (np.array(expected, np.int32).reshape(-1, 2), len(expected))
    assert [tuple(p) for p in pts[:count].tolist()] == expected


def test_random_picks_follow_the_host_generator(pixelseek, speckled):
    hits = matching(speckled, (255, 128, 0), 0)
    order = list(range(len(hits)))
    random.Random(1234).shuffle(order)
    expected = spaced([hits[i] for i in order], 12, 6)
    got = pixelseek.find_color_points(speckled, "FF8000", max_results=12, min_dist=6, random_pick=True, seed=1234)
    assert got == expected
    again = pixelseek._pick_color_points_random(speckled, 255, 128, 0, 0, 12, 6, 0, 0, seed=1234)
    assert again == expected
    text_seed = pixelseek._pick_color_points_random(speckled, 255, 128, 0, 0, 12, 6, 0, 0, seed="s")
    order = list(range(len(hits)))
    random.Random("s").shuffle(order)
    assert text_seed == spaced([hits[i] for i in order], 12, 6)


def test_unseeded_random_picks_differ_between_calls(pixelseek):
    img = np.full((40, 40, 3), 3, np.uint8)
    draws = {tuple(pixelseek.find_color_points(img, "030303", random_pick=True, max_results=5)) for _ in range(5)}
    assert len(draws) > 1


def test_random_picker_on_an_image_without_the_colour(pixelseek, speckled):
    assert pixelseek._pick_color_points_random(speckled, 1, 2, 3, 0, 5, 0, 0, 0) == []


def test_match_color_xy_lists_every_match(pixelseek, speckled):
    xs, ys = pixelseek._match_color_xy(speckled, 255, 128, 0, 0)
    assert list(zip(xs.tolist(), ys.tolist())) == matching(speckled, (255, 128, 0), 0)
    assert xs.dtype == np.int64 and len(xs) == len(ys)


def test_kernels_report_none_as_minus_one_or_refuse_without_numba(pixelseek, speckled):
    if pixelseek.has_numba():
        assert pixelseek._scan_color_numba(speckled, 1, 2, 3, 0) == (-1, -1)
    else:
        with pytest.raises(RuntimeError, match="^numba 不可用$"):
            pixelseek._scan_color_numba(speckled, 1, 2, 3, 0)


def test_images_of_other_shapes_are_clear_errors(pixelseek):
    with pytest.raises(ValueError, match="3 channels"):
        pixelseek.find_color(np.zeros((4, 4, 2), np.uint8), 0)
    with pytest.raises(ValueError, match="uint8"):
        pixelseek.find_color(np.zeros((4, 4, 3), np.float32), 0)
    grey = np.zeros((4, 5), np.uint8)
    grey[3, 4] = 200
    assert pixelseek.find_color(grey, "C8C8C8") == (4, 3)  # grey becomes three channels


def test_a_bad_colour_fails_before_any_search(pixelseek, speckled):
    with pytest.raises(ValueError, match="颜色为空"):
        pixelseek.find_color_points(speckled, "")


def test_find_colors_keeps_the_order_and_prints_the_requested_colour(pixelseek):
    img = np.zeros((2, 3, 3), np.uint8)
    img[0, 2] = (0, 0, 0xF0)  # red F0
    img[1, 1] = (0x22, 0x11, 0x00)
    found = pixelseek.find_colors(img, ["001122", "ABCDEF", "FF0000"], sim=0.9, origin=(10, 20))
    assert found == [(11, 21, "001122"), (12, 20, "FF0000")]
    assert pixelseek.find_colors(img, []) == []
    assert pixelseek.find_colors("no such file.png", []) == []


# ---- on the X screen -------------------------------------------------------

SCENE_X, SCENE_Y = 100, 400


@pytest.fixture
def on_screen(speckled, xdisplay, tmp_path):
    with painted(speckled, SCENE_X, SCENE_Y, tmp_path):
        yield speckled


def test_colour_points_on_screen_are_absolute(pixelseek, on_screen):
    region = (SCENE_X - 10, SCENE_Y - 10, 120, 90)
    grab = pixelseek.capture_bgr(*region)
    expected = spaced([(x + region[0], y + region[1]) for x, y in matching(grab, (255, 128, 0), 0)], 10, 8)
    assert pixelseek.find_color_on_screen("FF8000", region) == expected[0]
    assert pixelseek.find_color_points_on_screen("#ff8000", region) == expected
    assert expected[0] == tuple(np.add(matching(on_screen, (255, 128, 0), 0)[0], (SCENE_X, SCENE_Y)))
    assert pixelseek.find_color_on_screen("FF8000", (0, 0, 50, 50)) is None


def test_samples_are_the_host_generators_pixels(pixelseek, on_screen):
    region = (SCENE_X, SCENE_Y, 90, 70)
    samples = pixelseek.sample_region_colors(region, count=6, min_dist=10, seed=77)
    rng = random.Random(77)
    expected = []
    for _ in range(max(200, 6 * 80)):
        if len(expected) >= 6:
            break
        lx, ly = rng.randint(0, 89), rng.randint(0, 69)
        if all((lx - x) ** 2 + (ly - y) ** 2 >= 100 for x, y, _ in expected):
            b, g, r = on_screen[ly, lx].tolist()
            expected.append((lx, ly, f"{r:02X}{g:02X}{b:02X}"))
    assert samples == [(SCENE_X + x, SCENE_Y + y, c) for x, y, c in expected]


def test_sampling_edge_cases(pixelseek, on_screen):
    region = (SCENE_X, SCENE_Y, 90, 70)
    assert pixelseek.sample_region_colors((0, 0, 0, 10)) == []
    assert pixelseek.sample_region_colors((0, 0, 10, -1)) == []
    assert len(pixelseek.sample_region_colors(region, count=0)) == 1
    assert len(pixelseek.sample_region_colors(region, count=5, min_dist=10_000)) == 1
    with pytest.raises(TypeError):
        pixelseek.sample_region_colors(None)
    with pytest.raises(ValueError):
        pixelseek.sample_region_colors((1, 2, 3))
    first = pixelseek.sample_region_colors(region, count=4, seed=5)
    moved = pixelseek.sample_region_colors((SCENE_X + 1, SCENE_Y, 90, 70), count=4, seed=5)
    assert [(x + 1, y) for x, y, _ in first] == [(x, y) for x, y, _ in moved]
