"""The chat background estimate and patch statistics."""
import numpy as np
import pytest

from bubble_helpers import canvas, paint, texture
from kestrix import chatlens as cl


@pytest.mark.parametrize("colour", [(237, 237, 237), (1, 2, 3), (250, 120, 0)])
def test_uniform_screenshot_gives_its_colour(colour):
    assert cl._estimate_chat_bg_bgr(canvas(60, 90, colour)) == tuple(float(c) for c in colour)


def test_five_foreign_samples_do_not_move_the_estimate_six_do():
    img = canvas(100, 100)
    paint(img, (97, 0, 100, 100), (10, 20, 30))   # three right-hand points and the right strip
    img[50, 50] = (10, 20, 30)                     # and the centre
    assert cl._estimate_chat_bg_bgr(img) == (237.0, 237.0, 237.0)
    img[2, 50] = (10, 20, 30)                      # a sixth sample
    assert cl._estimate_chat_bg_bgr(img) == (10.0, 20.0, 30.0)


def test_channels_take_their_medians_separately():
    img = canvas(100, 100)
    paint(img, (97, 0, 100, 100), (0, 237, 237))
    img[50, 50] = (0, 237, 237)
    img[2, 50] = (0, 237, 237)
    assert cl._estimate_chat_bg_bgr(img) == (0.0, 237.0, 237.0)


def test_tiny_images_are_read_inside_their_bounds():
    assert cl._estimate_chat_bg_bgr(canvas(1, 2, (5, 6, 7))) == (5.0, 6.0, 7.0)


def test_no_image_is_a_clear_error():
    with pytest.raises(ValueError, match="bgr"):
        cl._estimate_chat_bg_bgr(None)


ZERO = {"std": 0.0, "mean_b": 0.0, "mean_g": 0.0, "mean_r": 0.0, "area": 0.0}


@pytest.mark.parametrize("rect", [(-5, -5, 1, 10), (10, 10, 10, 20), (20, 20, 10, 10), (500, 500, 600, 600), (3, 3, 5, 4)])
def test_degenerate_patches_measure_zero(rect):
    stats = cl._patch_stats(canvas(50, 50), *rect)
    assert stats == ZERO and list(stats) == list(ZERO)


def test_patch_is_clipped_to_the_image():
    img = canvas(40, 100)
    assert cl._patch_stats(img, 90, 0, 150, 20)["area"] == 200.0
    assert cl._patch_stats(img, 5, 5, 7, 7)["area"] == 4.0


def test_std_pools_all_channel_values():
    red = canvas(20, 20, (0, 0, 255))
    stats = cl._patch_stats(red, 0, 0, 20, 20)
    assert list(stats) == ["std", "mean_b", "mean_g", "mean_r", "area"]
    assert (stats["mean_b"], stats["mean_g"], stats["mean_r"]) == (0.0, 0.0, 255.0)
    assert stats["std"] == pytest.approx(255 * np.sqrt(2) / 3)
    assert cl._patch_stats(canvas(20, 20, (90, 90, 90)), 0, 0, 20, 20)["std"] == 0.0


@pytest.mark.parametrize("w", [54, 4096 + 16 * 3 + 5])  # a row of many vector steps and an odd tail
def test_noisy_patch_matches_the_array_statistics(w):
    img = texture(canvas(80, w + 20), (0, 0, w + 20, 80), seed=3)
    img[20, 7:w + 7] = 255  # a row of the largest squares
    stats = cl._patch_stats(img, 7, 9, w + 7, 70)
    patch = img[9:70, 7:w + 7].astype(np.float64)
    assert stats["std"] == pytest.approx(patch.std(), rel=1e-12)
    assert [stats[k] for k in ("mean_b", "mean_g", "mean_r")] == pytest.approx(
        [patch[:, :, c].mean() for c in range(3)], rel=1e-12)
