"""Pixel content of pictures: photos, document pages, app screenshots, light
product shots, stickers and avatar tiles. Each maker takes its size in pixels
and a NumPy generator, and returns a Pillow image."""
from __future__ import annotations

import colorsys

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

PHOTO_NOISE = (2.0, 7.0)
PHOTO_BLOBS = (2, 6)


def _colour(rng: np.random.Generator, low: int = 20, high: int = 235) -> tuple[int, int, int]:
    return tuple(int(v) for v in rng.integers(low, high, 3))


def vivid(rng: np.random.Generator, saturation=(0.45, 0.85), value=(0.55, 0.85)) -> tuple[int, int, int]:
    r, g, b = colorsys.hsv_to_rgb(rng.uniform(0, 1), rng.uniform(*saturation), rng.uniform(*value))
    return tuple(int(round(c * 255)) for c in (r, g, b))


def photo(width: int, height: int, rng: np.random.Generator) -> Image.Image:
    """Smooth gradients and soft shapes with fine noise."""
    yy, xx = np.mgrid[0:height, 0:width].astype(np.float32)
    angle = rng.uniform(0, 2 * np.pi)
    ramp = xx * np.cos(angle) + yy * np.sin(angle)
    ramp = (ramp - ramp.min()) / max(1e-6, float(np.ptp(ramp)))
    start, end = np.array(_colour(rng), np.float32), np.array(_colour(rng), np.float32)
    pixels = start + (end - start) * ramp[..., None]
    for _ in range(int(rng.integers(*PHOTO_BLOBS))):
        cx, cy = rng.uniform(0, width), rng.uniform(0, height)
        rx, ry = rng.uniform(0.1, 0.45) * width, rng.uniform(0.1, 0.45) * height
        distance = ((xx - cx) / rx) ** 2 + ((yy - cy) / ry) ** 2
        alpha = (np.clip(1.3 - distance, 0, 1) ** 1.5 * rng.uniform(0.5, 1.0))[..., None]
        pixels = pixels * (1 - alpha) + np.array(_colour(rng), np.float32) * alpha
    pixels += rng.normal(0, rng.uniform(*PHOTO_NOISE), pixels.shape).astype(np.float32)
    return Image.fromarray(np.clip(pixels, 0, 255).astype(np.uint8), "RGB")


def document(width: int, height: int, rng: np.random.Generator) -> Image.Image:
    """A light page with dark text lines and a table: flat areas, exact colours."""
    page = Image.new("RGB", (width, height), tuple([int(rng.integers(245, 256))] * 3))
    draw = ImageDraw.Draw(page)
    ink = tuple([int(rng.integers(30, 90))] * 3)
    margin = max(3, width // 12)
    line_h = max(2, height // 60)
    step = line_h * 3
    y = margin
    if rng.random() < 0.6:
        draw.rectangle((margin, y, width - margin, y + 2 * line_h), fill=vivid(rng))
        y += 4 * line_h
    table_at = rng.uniform(0.35, 0.6) * height
    while y < table_at:
        length = rng.uniform(0.4, 1.0) * (width - 2 * margin)
        draw.rectangle((margin, y, margin + length, y + line_h - 1), fill=ink)
        y += step
    rows, columns = int(rng.integers(3, 7)), int(rng.integers(2, 5))
    bottom = height - margin
    row_h = max(3, (bottom - y) // (rows + 1))
    grid = tuple([int(rng.integers(120, 180))] * 3)
    for r in range(rows + 1):
        draw.line((margin, y + r * row_h, width - margin, y + r * row_h), fill=grid)
    for c in range(columns + 1):
        x = margin + c * (width - 2 * margin) // columns
        draw.line((x, y, x, y + rows * row_h), fill=grid)
    return page


def app_screen(width: int, height: int, rng: np.random.Generator) -> Image.Image:
    """Flat bars and panels, round icons and text bars, as an app shows them."""
    screen = Image.new("RGB", (width, height), tuple([int(rng.integers(240, 256))] * 3))
    draw = ImageDraw.Draw(screen)
    accent = vivid(rng)
    bar = max(8, height // 10)
    draw.rectangle((0, 0, width, bar), fill=accent)
    y = bar + max(3, height // 40)
    text_ink = tuple([int(rng.integers(60, 120))] * 3)
    while y < height - bar:
        panel_h = int(rng.integers(max(10, height // 10), max(11, height // 5)))
        draw.rectangle((4, y, width - 5, y + panel_h), fill=(255, 255, 255) if rng.random() < 0.7 else (230, 236, 245))
        icon = max(4, panel_h // 2)
        draw.ellipse((8, y + panel_h // 4, 8 + icon, y + panel_h // 4 + icon), fill=vivid(rng))
        draw.rectangle((14 + icon, y + panel_h // 3, 14 + icon + rng.uniform(0.3, 0.6) * width,
                        y + panel_h // 3 + max(2, panel_h // 8)), fill=text_ink)
        y += panel_h + max(3, height // 50)
    draw.rectangle((0, height - bar, width, height), fill=(248, 248, 248))
    for i in range(4):
        cx = (2 * i + 1) * width // 8
        draw.ellipse((cx - bar // 4, height - bar * 3 // 4, cx + bar // 4, height - bar // 4),
                     fill=accent if i == 0 else (170, 170, 170))
    return screen


def light_product(width: int, height: int, rng: np.random.Generator) -> Image.Image:
    """A white product on a light background."""
    light = int(rng.integers(225, 246))
    shot = Image.new("RGB", (width, height), (light, light, light - int(rng.integers(0, 6))))
    draw = ImageDraw.Draw(shot)
    cx, cy = width / 2, height / 2
    rx, ry = rng.uniform(0.2, 0.35) * width, rng.uniform(0.25, 0.4) * height
    draw.ellipse((cx - rx, cy + ry * 0.8, cx + rx, cy + ry * 1.05), fill=(light - 25,) * 3)
    draw.rounded_rectangle((cx - rx, cy - ry, cx + rx, cy + ry), radius=int(min(rx, ry) / 3), fill=(252, 252, 252),
                           outline=(light - 15,) * 3)
    return shot.filter(ImageFilter.GaussianBlur(0.6))


def sticker(size: int, rng: np.random.Generator, outline_width: int) -> Image.Image:
    """A cartoon face with flat saturated colours and a dark outline, on
    transparency (drawn twice the size and shrunk for smooth edges)."""
    big = size * 2
    art = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    draw = ImageDraw.Draw(art)
    line = tuple(int(v) for v in rng.integers(20, 60, 3)) + (255,)
    width = max(2, outline_width * 2)
    fill = vivid(rng, (0.6, 0.95), (0.8, 1.0)) + (255,)
    pad = big // 10
    if rng.random() < 0.5:
        draw.ellipse((pad, pad, big - pad, big - pad), fill=fill, outline=line, width=width)
    else:
        ear = big // 5
        for flip in (False, True):
            points = [(pad + ear * 0.1, pad + ear * 2.2), (pad + ear * 0.4, pad), (pad + ear * 2.0, pad + ear * 1.2)]
            if flip:
                points = [(big - x, y) for x, y in points]
            draw.polygon(points, fill=fill, outline=line, width=width)
        draw.rounded_rectangle((pad, pad + ear, big - pad, big - pad), radius=big // 4, fill=fill,
                               outline=line, width=width)
    eye = big // 12
    for cx in (big * 0.37, big * 0.63):
        draw.ellipse((cx - eye, big * 0.42 - eye, cx + eye, big * 0.42 + eye), fill=line)
    cheek = vivid(rng, (0.5, 0.7), (0.9, 1.0)) + (255,)
    draw.ellipse((big * 0.2, big * 0.55, big * 0.3, big * 0.62), fill=cheek)
    draw.ellipse((big * 0.7, big * 0.55, big * 0.8, big * 0.62), fill=cheek)
    draw.arc((big * 0.38, big * 0.48, big * 0.62, big * 0.7), 20, 160, fill=line, width=width)
    return art.resize((size, size), Image.Resampling.LANCZOS)


def picture_tile(size: int, rng: np.random.Generator) -> Image.Image:
    """A photo-like avatar: a gradient with noise and a shape or two."""
    tile = photo(size, size, rng)
    draw = ImageDraw.Draw(tile)
    if rng.random() < 0.6:
        head = size // 5
        draw.ellipse((size / 2 - head, size * 0.28, size / 2 + head, size * 0.28 + 2 * head), fill=_colour(rng))
        draw.ellipse((size * 0.2, size * 0.68, size * 0.8, size * 1.2), fill=_colour(rng))
    return tile


def letter_colour(rng: np.random.Generator) -> tuple[int, int, int]:
    """A saturated or mid-tone colour with every channel within 60..215."""
    return tuple(min(215, max(60, c)) for c in vivid(rng, (0.35, 0.75), (0.5, 0.84)))
