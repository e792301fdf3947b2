"""Photo-like textures: picture thumbnails, picture avatars, rounded masks."""
from __future__ import annotations

import colorsys

import numpy as np
from PIL import Image, ImageDraw

from .style import RGB

PHOTO_GRID = (4, 3)            # low-frequency colour field, cells across and down
PHOTO_SHAPES = (6, 11)         # number of shapes, inclusive range
PHOTO_NOISE_SIGMA = 14.0
# Photo colours: muted, and never the hues of the client's green or blue bubbles.
PHOTO_HUE_RANGES = ((0.0, 0.13), (0.75, 1.0))
PHOTO_SATURATION = (0.15, 0.6)
PHOTO_VALUE = (0.25, 0.9)


def photo_colour(rng: np.random.Generator) -> RGB:
    """A muted photo colour whose hue is never bubble green or bubble blue."""
    lo, hi = PHOTO_HUE_RANGES[int(rng.integers(len(PHOTO_HUE_RANGES)))]
    rgb = colorsys.hsv_to_rgb(rng.uniform(lo, hi), rng.uniform(*PHOTO_SATURATION),
                              rng.uniform(*PHOTO_VALUE))
    return tuple(int(round(c * 255)) for c in rgb)


def photo_texture(w: int, h: int, seed: int) -> Image.Image:
    """A deterministic photo-like RGB image: soft colour field, shapes, grain."""
    rng = np.random.default_rng(seed)
    gw, gh = PHOTO_GRID
    field = np.array([[photo_colour(rng) for _ in range(gw)] for _ in range(gh)], np.uint8)
    img = Image.fromarray(field, "RGB").resize((w, h), Image.Resampling.BICUBIC)
    draw = ImageDraw.Draw(img)
    for _ in range(int(rng.integers(PHOTO_SHAPES[0], PHOTO_SHAPES[1] + 1))):
        x1, x2 = sorted(int(v) for v in rng.integers(-w // 4, w + w // 4, size=2))
        y1, y2 = sorted(int(v) for v in rng.integers(-h // 4, h + h // 4, size=2))
        colour = photo_colour(rng)
        if rng.random() < 0.5:
            draw.ellipse((x1, y1, x2 + 8, y2 + 8), fill=colour)
        else:
            draw.rectangle((x1, y1, x2 + 8, y2 + 8), fill=colour)
    arr = np.asarray(img).astype(np.float32)
    arr += rng.normal(0.0, PHOTO_NOISE_SIGMA, size=arr.shape)
    return Image.fromarray(np.clip(arr, 0, 255).astype(np.uint8), "RGB")


def rounded_mask(w: int, h: int, radius: int) -> Image.Image:
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, w - 1, h - 1), radius, fill=255)
    return mask


def avatar_tile(seed: int, size: int) -> Image.Image:
    """A deterministic picture avatar: a soft two-colour figure on a colour tile."""
    rng = np.random.default_rng(10_000 + seed)
    back, front = photo_colour(rng), photo_colour(rng)
    tile = Image.new("RGB", (size, size), back)
    draw = ImageDraw.Draw(tile)
    draw.ellipse((size * 0.2, size * 0.12, size * 0.8, size * 0.62), fill=front)
    draw.ellipse((size * 0.05, size * 0.6, size * 0.95, size * 1.4), fill=front)
    return tile


