"""Small pixel measurements the scene tests share."""
from __future__ import annotations

import numpy as np

from scenes import RenderedScene, Truth


def crop(scene: RenderedScene, rect) -> np.ndarray:
    """RGB pixels of a local rect, as int32 (no wrap-around in arithmetic)."""
    x1, y1, x2, y2 = (int(v) for v in rect)
    return scene.rgb()[y1:y2, x1:x2].astype(np.int32)


def local(scene: RenderedScene, item: Truth):
    return scene.local_rect(item)


def dominant_colour(rgb: np.ndarray) -> tuple[int, int, int]:
    """The most frequent colour of an RGB array."""
    packed = rgb.reshape(-1, 3).astype(np.int64) @ np.array([1 << 16, 1 << 8, 1])
    top = int(np.bincount(packed).argmax())
    return (top >> 16, (top >> 8) & 0xFF, top & 0xFF)


def median_colour(pixels: np.ndarray) -> tuple[int, int, int]:
    return tuple(int(v) for v in np.median(pixels.reshape(-1, 3), axis=0))


def is_sent_green(rgb) -> bool:
    r, g, b = rgb
    return g > 150 and g > r + 16 and g > b + 16 and r < 215


def is_sent_blue(rgb) -> bool:
    r, g, b = rgb
    return b - r > 18 and b > 195 and g > 175 and r > 140


def is_white_bubble(rgb, bg) -> bool:
    return all(c > 242 and c > k + 10 for c, k in zip(rgb, bg))


def is_enterprise_orange(rgb) -> bool:
    r, g, b = rgb
    return r > 125 and g > 55 and b < 155 and r > g + 6 and r > b + 22 and r - b > 35


def is_neutral(rgb, tolerance: int = 25) -> bool:
    r, g, b = rgb
    return abs(r - g) <= tolerance and abs(g - b) <= tolerance


def summed_difference(a, b) -> int:
    return sum(abs(int(x) - int(y)) for x, y in zip(a, b))


def assert_truth_on_drawn_ink(scene: RenderedScene, background) -> None:
    """Every truth item and text box lies inside the image, each item on
    pixels unlike the background, each text box on more than one colour."""
    rgb = scene.rgb()
    assert scene.truth
    for item in scene.truth:
        x1, y1, x2, y2 = local(scene, item)
        assert 0 <= x1 < x2 <= scene.width and 0 <= y1 < y2 <= scene.height, item
        ink = np.any(crop(scene, (x1, y1, x2, y2)) != background, axis=2)
        assert ink.mean() > 0.05, item
    for box in scene.text_boxes:
        x1, y1, x2, y2 = box.rect
        assert 0 <= x1 < x2 <= scene.width and 0 <= y1 < y2 <= scene.height, box
        assert np.any(rgb[y1:y2, x1:x2] != rgb[y1, x1]), box
