"""Pictures in flat, exact colours: document pages, app screenshots and stickers.

Unlike the photo-like textures of `photos`, these carry no noise and no
soft gradients: large areas of one colour, thin rules, bars where lines of
text stand (no glyphs: a reader finds no words in them), icons.  A sticker
is a cartoon with a dark outline on a transparent ground: the chat's
background shows around it.
"""
from __future__ import annotations

import numpy as np
from PIL import Image, ImageDraw

from .style import RGB

PAGE_TONES = ((255, 255, 255), (250, 250, 250), (252, 250, 245), (246, 247, 249))
TEXT_INKS = ((40, 40, 40), (60, 60, 60), (30, 35, 45))
RULE_GREY = (170, 170, 170)
TABLE_HEADER_FILLS = ((221, 235, 247), (226, 239, 218), (242, 242, 242), (255, 242, 204))
APP_BAR_COLOURS = ((7, 193, 96), (24, 144, 255), (250, 250, 250), (237, 237, 237), (255, 80, 0),
                   (51, 51, 51))
APP_PANEL_GREYS = ((255, 255, 255), (247, 247, 247), (242, 242, 242))
ICON_COLOURS = ((255, 87, 34), (33, 150, 243), (76, 175, 80), (255, 193, 7), (156, 39, 176),
                (0, 188, 212), (233, 30, 99), (121, 85, 72))
STICKER_COLOURS = ((255, 204, 0), (255, 138, 101), (129, 212, 250), (244, 143, 177), (174, 213, 129),
                   (255, 171, 64), (206, 147, 216), (255, 255, 255))
STICKER_OUTLINE = (45, 35, 30)
TEXT_BAR_SHARE = 0.38          # a text line's bar height over its line pitch


def _pick(rng: np.random.Generator, colours: tuple[RGB, ...]) -> RGB:
    return colours[int(rng.integers(len(colours)))]


def _text_line(draw: ImageDraw.ImageDraw, rng: np.random.Generator, x1: int, x2: int, y: int,
               height: int, ink: RGB) -> None:
    """A line of text as word bars from x1 towards x2 (ragged right end)."""
    x = x1
    end = x1 + int((x2 - x1) * rng.uniform(0.45, 1.0))
    while x < end:
        word = max(2, int(height * rng.uniform(1.2, 4.5)))
        draw.rectangle((x, y, min(x + word, end) - 1, y + height - 1), fill=ink)
        x += word + max(1, height // 2 + 1)


def _text_block(draw: ImageDraw.ImageDraw, rng: np.random.Generator, box: tuple[int, int, int, int],
                pitch: int, ink: RGB) -> int:
    """Lines of text down the box; returns the y below the last one."""
    x1, y1, x2, y2 = box
    bar = max(1, int(pitch * TEXT_BAR_SHARE))
    y = y1
    while y + pitch <= y2:
        _text_line(draw, rng, x1, x2, y + (pitch - bar) // 2, bar, ink)
        y += pitch
    return y


def _table(draw: ImageDraw.ImageDraw, rng: np.random.Generator, box: tuple[int, int, int, int],
           pitch: int, ink: RGB) -> None:
    """A ruled table: a tinted header row, then rows of short bars in cells."""
    x1, y1, x2, y2 = box
    cols = int(rng.integers(2, 5))
    rows = max(1, (y2 - y1) // pitch)
    y2 = y1 + rows * pitch
    draw.rectangle((x1, y1, x2 - 1, y1 + pitch - 1), fill=_pick(rng, TABLE_HEADER_FILLS))
    xs = [x1 + (x2 - x1) * c // cols for c in range(cols + 1)]
    bar = max(1, int(pitch * TEXT_BAR_SHARE))
    for r in range(rows):
        top = y1 + r * pitch
        for c in range(cols):
            width = int((xs[c + 1] - xs[c]) * rng.uniform(0.3, 0.75))
            left = xs[c] + max(2, pitch // 4)
            draw.rectangle((left, top + (pitch - bar) // 2, left + width - 1, top + (pitch + bar) // 2 - 1),
                           fill=ink)
    for r in range(rows + 1):
        draw.line((x1, y1 + r * pitch, x2 - 1, y1 + r * pitch), fill=RULE_GREY)
    for x in xs:
        draw.line((min(x, x2 - 1), y1, min(x, x2 - 1), y2), fill=RULE_GREY)


def document_page(w: int, h: int, seed: int) -> Image.Image:
    """A page of a document: a title, paragraphs of text lines and a table."""
    rng = np.random.default_rng(seed)
    page = Image.new("RGB", (w, h), _pick(rng, PAGE_TONES))
    draw = ImageDraw.Draw(page)
    ink = _pick(rng, TEXT_INKS)
    margin = max(4, w // 12)
    pitch = max(4, int(min(w, h) * rng.uniform(0.045, 0.07)))
    x1, x2 = margin, w - margin
    y = margin
    title = max(2, int(pitch * 0.7))
    draw.rectangle((x1 + (x2 - x1) // 5, y, x2 - (x2 - x1) // 5, y + title - 1), fill=ink)
    y += title + pitch
    y = _text_block(draw, rng, (x1, y, x2, y + int(h * rng.uniform(0.15, 0.3))), pitch, ink)
    table_bottom = y + pitch + int(h * rng.uniform(0.2, 0.35))
    if table_bottom + pitch < h - margin:
        _table(draw, rng, (x1, y + pitch // 2, x2, table_bottom), pitch + pitch // 2, ink)
        y = table_bottom + pitch
    _text_block(draw, rng, (x1, y, x2, h - margin), pitch, ink)
    return page


def _icon(draw: ImageDraw.ImageDraw, rng: np.random.Generator, x: int, y: int, size: int) -> None:
    colour = _pick(rng, ICON_COLOURS)
    if rng.random() < 0.5:
        draw.ellipse((x, y, x + size - 1, y + size - 1), fill=colour)
    else:
        draw.rounded_rectangle((x, y, x + size - 1, y + size - 1), max(1, size // 5), fill=colour)


def app_screenshot(w: int, h: int, seed: int) -> Image.Image:
    """An app's screen: a title bar, a list of rows (icon, title, grey line), a button bar."""
    rng = np.random.default_rng(seed)
    panel = _pick(rng, APP_PANEL_GREYS)
    shot = Image.new("RGB", (w, h), panel)
    draw = ImageDraw.Draw(shot)
    bar_colour = _pick(rng, APP_BAR_COLOURS)
    bar_h = max(8, int(h * rng.uniform(0.07, 0.12)))
    draw.rectangle((0, 0, w - 1, bar_h - 1), fill=bar_colour)
    on_bar = (255, 255, 255) if sum(bar_colour) < 600 else (30, 30, 30)
    mark = max(2, bar_h // 3)
    draw.rectangle((w // 3, (bar_h - mark) // 2, 2 * w // 3, (bar_h + mark) // 2 - 1), fill=on_bar)
    row_h = max(12, int(min(w, h) * rng.uniform(0.16, 0.24)))
    icon = max(6, int(row_h * 0.62))
    pad = max(3, (row_h - icon) // 2)
    footer = h - (bar_h if rng.random() < 0.6 else 0)
    y = bar_h + pad
    while y + row_h <= footer:
        _icon(draw, rng, pad, y + (row_h - icon) // 2, icon)
        left = 2 * pad + icon
        line = max(2, row_h // 7)
        draw.rectangle((left, y + row_h // 4, left + int((w - left - pad) * rng.uniform(0.4, 0.9)),
                        y + row_h // 4 + line - 1), fill=(34, 34, 34))
        draw.rectangle((left, y + row_h * 5 // 8, left + int((w - left - pad) * rng.uniform(0.3, 0.8)),
                        y + row_h * 5 // 8 + line - 1), fill=(153, 153, 153))
        draw.line((left, y + row_h - 1, w - 1, y + row_h - 1), fill=(229, 229, 229))
        y += row_h
    if footer < h:
        draw.rectangle((0, footer, w - 1, h - 1), fill=(250, 250, 250))
        draw.line((0, footer, w - 1, footer), fill=(220, 220, 220))
        count = int(rng.integers(3, 6))
        size = max(4, (h - footer) // 2)
        for i in range(count):
            cx = w * (2 * i + 1) // (2 * count)
            _icon(draw, rng, cx - size // 2, footer + (h - footer - size) // 2, size)
    return shot


def sticker(w: int, h: int, seed: int) -> Image.Image:
    """A cartoon face with a dark outline on a transparent ground (RGBA, alpha 0 or 255)."""
    rng = np.random.default_rng(seed)
    art = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(art)
    line = max(2, min(w, h) // 28)
    body = _pick(rng, STICKER_COLOURS) + (255,)
    outline = STICKER_OUTLINE + (255,)
    ear = _pick(rng, STICKER_COLOURS) + (255,)
    s = min(w, h)
    if rng.random() < 0.5:          # ears
        r = s // 7
        for cx in (w // 2 - s // 4, w // 2 + s // 4):
            draw.ellipse((cx - r, h // 6 - r, cx + r, h // 6 + r), fill=ear, outline=outline, width=line)
    draw.ellipse((w // 2 - s * 0.42, h * 0.55 - s * 0.38, w // 2 + s * 0.42, h * 0.55 + s * 0.38),
                 fill=body, outline=outline, width=line)
    eye = max(2, s // 14)
    for cx in (w // 2 - s // 7, w // 2 + s // 7):
        cy = int(h * 0.5)
        draw.ellipse((cx - eye, cy - eye, cx + eye, cy + eye), fill=outline)
        glint = max(1, eye // 3)
        draw.ellipse((cx - glint, cy - eye + glint, cx + glint - 1, cy - eye + 3 * glint), fill=(255, 255, 255, 255))
    mouth = s // 6
    cy = int(h * 0.62)
    if rng.random() < 0.5:
        draw.arc((w // 2 - mouth, cy - mouth // 2, w // 2 + mouth, cy + mouth), 20, 160, fill=outline, width=line)
    else:
        draw.ellipse((w // 2 - mouth // 2, cy, w // 2 + mouth // 2, cy + mouth), fill=(200, 40, 50, 255),
                     outline=outline, width=line)
    cheek = (255, 120, 120, 255)
    for cx in (w // 2 - s // 4, w // 2 + s // 4):
        draw.ellipse((cx - eye, cy - eye // 2, cx + eye, cy + eye // 2), fill=cheek)
    return art


# --- the pictures draw's plainer looks ----------------------------------------------
FLAT_TONES = ((52, 120, 200), (230, 90, 60), (40, 40, 48), (250, 214, 80), (120, 180, 110), (150, 110, 200),
              (200, 200, 205), (90, 160, 170), (245, 170, 190), (20, 20, 20))
FLAT_GRAIN = 1.5               # a flat picture's grain (standard deviation, levels)
STICKER_HALO = (255, 255, 255)   # the white cut line round a cut-out sticker
STICKER_SHADOW = (0, 0, 0, 60)   # the faint shadow under that cut line
EMOJI_FACE = (255, 200, 40)
EMOJI_INK = (110, 60, 20)


def flat_tone(w: int, h: int, seed: int) -> Image.Image:
    """A picture of one flat colour, or a gradient from one colour to another
    across, down or corner to corner, with a level or two of grain."""
    rng = np.random.default_rng(seed)
    a = np.array(_pick(rng, FLAT_TONES), np.float32)
    b = np.array(_pick(rng, FLAT_TONES), np.float32) if rng.random() < 0.6 else a
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float32)
    way = int(rng.integers(3))
    t = (xs / max(1, w - 1), ys / max(1, h - 1), (xs + ys) / max(1, w + h - 2))[way]
    arr = a + (b - a) * t[..., None]
    arr += rng.normal(0.0, FLAT_GRAIN, size=arr.shape)
    return Image.fromarray(np.clip(arr, 0, 255).astype(np.uint8), "RGB")


def _figure_parts(rng: np.random.Generator, w: int, h: int) -> list[tuple[float, float, float, float]]:
    """An irregular figure: a body, a head and two arms, as ellipses (centre x
    and y, radius across and down) in a box `w` by `h`."""
    s = min(w, h)
    parts = [(w * 0.5, h * 0.62, s * 0.34, s * 0.3), (w * 0.5, h * 0.3, s * 0.24, s * 0.22),
             (w * 0.2, h * 0.58, s * 0.1, s * 0.16), (w * 0.8, h * 0.55, s * 0.1, s * 0.16)]
    return [(cx + rng.uniform(-0.03, 0.03) * s, cy, rx, ry) for cx, cy, rx, ry in parts]


def cutout_sticker(w: int, h: int, seed: int) -> Image.Image:
    """A cut-out cartoon figure, as sticker packs draw them: coloured body
    parts inside a white cut line with a faint shadow, on a transparent
    ground (RGBA)."""
    rng = np.random.default_rng(seed)
    art = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(art)
    halo = max(2, min(w, h) // 16)
    margin = halo + 2
    parts = [(margin + cx, margin + cy, rx, ry)
             for cx, cy, rx, ry in _figure_parts(rng, w - 2 * margin, h - 2 * margin)]
    for cx, cy, rx, ry in parts:
        draw.ellipse((cx - rx - halo, cy - ry - halo + 1, cx + rx + halo + 1, cy + ry + halo + 2), fill=STICKER_SHADOW)
    for cx, cy, rx, ry in parts:
        draw.ellipse((cx - rx - halo, cy - ry - halo, cx + rx + halo, cy + ry + halo), fill=STICKER_HALO + (255,))
    colours = [_pick(rng, STICKER_COLOURS[:-1]) + (255,) for _ in range(2)]
    for index, (cx, cy, rx, ry) in enumerate(parts):
        draw.ellipse((cx - rx, cy - ry, cx + rx, cy + ry), fill=colours[index == 1])
    hx, hy, hr = parts[1][0], parts[1][1], parts[1][2]
    eye = max(1, int(hr / 5))
    for dx in (-hr / 2.5, hr / 2.5):
        draw.ellipse((hx + dx - eye, hy - eye, hx + dx + eye, hy + eye), fill=STICKER_OUTLINE + (255,))
    draw.arc((hx - hr / 3, hy, hx + hr / 3, hy + hr / 2), 20, 160, fill=STICKER_OUTLINE + (255,),
             width=max(1, eye // 2))
    return art


def emoji_sticker(w: int, h: int, seed: int) -> Image.Image:
    """A round yellow face with no outline on a transparent ground (RGBA):
    the client's big emoji."""
    rng = np.random.default_rng(seed)
    art = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(art)
    s = min(w, h)
    draw.ellipse(((w - s) / 2 + 1, (h - s) / 2 + 1, (w + s) / 2 - 2, (h + s) / 2 - 2), fill=EMOJI_FACE + (255,))
    eye = max(2, s // 12)
    for dx in (-s / 6, s / 6):
        cx, cy = w / 2 + dx, h / 2 - s / 10
        draw.ellipse((cx - eye, cy - eye * 1.4, cx + eye, cy + eye * 1.4), fill=EMOJI_INK + (255,))
    mouth = s / 4
    if rng.random() < 0.5:
        draw.arc((w / 2 - mouth, h / 2 - mouth / 3, w / 2 + mouth, h / 2 + mouth), 20, 160,
                 fill=EMOJI_INK + (255,), width=max(2, s // 24))
    else:
        draw.ellipse((w / 2 - mouth / 2, h / 2 + s / 12, w / 2 + mouth / 2, h / 2 + s / 12 + mouth),
                     fill=(200, 50, 60, 255))
    return art
