"""Capture on a real X screen: known pixels painted by a window are read
back exactly, through each back end, for regions on and off the screen."""
import numpy as np
import pytest

from .support import SCREEN_H, SCREEN_W, painted, scene_image

SCENE_X, SCENE_Y = 300, 200


@pytest.fixture(scope="module")
def scene():
    return scene_image(160, 90, seed=14)


@pytest.fixture
def on_screen(scene, xdisplay, tmp_path):
    with painted(scene, SCENE_X, SCENE_Y, tmp_path):
        yield scene


@pytest.mark.parametrize("prefer", ["mss", "pil", None])
def test_capture_reads_the_painted_pixels_exactly(pixelseek, on_screen, prefer):
    h, w = on_screen.shape[:2]
    grab = pixelseek.capture_region(SCENE_X, SCENE_Y, w, h, prefer=prefer)
    assert grab.backend == (prefer or "mss")
    assert grab.origin == (SCENE_X, SCENE_Y)
    assert grab.bgr.dtype == np.uint8 and grab.bgr.flags["C_CONTIGUOUS"] and grab.bgr.flags["OWNDATA"]
    np.testing.assert_array_equal(grab.bgr, on_screen)


def test_a_capture_large_enough_for_the_vectorised_conversion_is_exact(pixelseek, xdisplay, tmp_path):
    scene = scene_image(240, 150, seed=15)
    with painted(scene, 20, 30, tmp_path):
        grab = pixelseek.capture_region(20, 30, 240, 150, prefer="mss")
    assert grab.backend == "mss" and grab.bgr.flags["OWNDATA"]
    np.testing.assert_array_equal(grab.bgr, scene)


def test_capture_bgr_is_the_grab_of_capture_region(pixelseek, on_screen):
    part = pixelseek.capture_bgr(SCENE_X + 10, SCENE_Y + 5, 7, 3)
    np.testing.assert_array_equal(part, on_screen[5:8, 10:17])
    one = pixelseek.capture_bgr(SCENE_X, SCENE_Y, 1, 1)
    assert one.shape == (1, 1, 3) and one[0, 0].tolist() == on_screen[0, 0].tolist()


def test_a_captor_preference_steers_its_captures(pixelseek, on_screen, fresh_captor):
    fresh_captor.set_preferred("PIL")
    grab = fresh_captor.capture((SCENE_X, SCENE_Y, 4, 4))
    assert grab.backend == "pil"
    np.testing.assert_array_equal(grab.bgr, on_screen[:4, :4])
    assert fresh_captor.capture((SCENE_X, SCENE_Y, 4, 4), prefer="auto").backend == "mss"


def test_a_region_reaching_past_the_screen_is_still_captured(pixelseek, xdisplay, fresh_captor):
    # mss refuses rectangles outside the screen; Pillow's grab pads them.
    grab = fresh_captor.capture((SCREEN_W - 5, SCREEN_H - 5, 20, 10))
    assert grab.backend == "pil" and grab.origin == (SCREEN_W - 5, SCREEN_H - 5)
    assert grab.bgr.shape == (10, 20, 3)
    assert fresh_captor._mss_failed is True
    np.testing.assert_array_equal(grab.bgr[:5, :5], pixelseek.capture_bgr(SCREEN_W - 5, SCREEN_H - 5, 5, 5))


@pytest.mark.filterwarnings("ignore:mss.mss is deprecated:DeprecationWarning")
def test_no_region_means_the_virtual_desktop_of_the_x_screen(pixelseek, xdisplay, fresh_captor):
    assert pixelseek.ScreenCaptor._normalize_region(None) == (0, 0, SCREEN_W, SCREEN_H)
    grab = fresh_captor.capture()
    assert grab.origin == (0, 0) and grab.bgr.shape == (SCREEN_H, SCREEN_W, 3) and grab.backend == "mss"
    assert pixelseek._as_region(None) == (0, 0, SCREEN_W, SCREEN_H)


def test_get_color_reads_one_pixel(pixelseek, on_screen):
    b, g, r = on_screen[7, 11].tolist()
    assert pixelseek.get_color(SCENE_X + 11, SCENE_Y + 7) == f"{r:02X}{g:02X}{b:02X}"
    assert pixelseek.get_color(SCENE_X + 11.9, SCENE_Y + 7, prefer="pil") == f"{r:02X}{g:02X}{b:02X}"
