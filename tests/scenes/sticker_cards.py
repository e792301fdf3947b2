"""Stickers and cards with a word: a large flat drawing (a face, an animal,
an object) filling the middle of a light ground, and one word or a short
phrase in big coloured print centred along the bottom, now and then in an
outline.

The ground is what sticker packs and greeting cards show: clear (the chat's
background shows through), a tint a few levels off the background (white or
black laid thinly over it), or a light flat colour of its own; its corners
are round, so they show the background.  The frame is barely visible: the
drawing and the word are what show the picture.  Each maker returns the
picture (RGBA: the ground's alpha says how much of the background shows)
and the line of print drawn in it.  Sizes are px at 100 % scaled by the look.
"""
from __future__ import annotations

import numpy as np
from PIL import Image, ImageDraw

from .lettered_pictures import Lettered
from .look import Look
from .style import RGB

Rect = tuple[int, int, int, int]

GROUND_FORMS = ("clear", "tint", "flat")
GROUND_FORM_WEIGHTS = (0.4, 0.25, 0.35)
TINT_ALPHAS = (6, 28)          # of 255: a white or black tint a few levels off the background
FLAT_GROUNDS = ((255, 250, 240), (250, 244, 230), (236, 246, 255), (255, 240, 245), (240, 250, 240),
                (252, 252, 252), (245, 240, 255), (255, 252, 230))
CORNER_SHARE = (0.08, 0.18)    # the ground's corner radius over its shorter side
FIGURES = ("face", "animal", "heart", "star", "cup", "gift")
FIGURE_COLOURS = ((250, 200, 60), (240, 130, 50), (230, 80, 90), (90, 170, 230), (120, 200, 120),
                  (200, 120, 220), (170, 120, 80), (250, 160, 190), (110, 110, 200))
OUTLINES = ((60, 40, 30), (40, 40, 60), (90, 50, 40))
# A pale figure, as sticker packs draw their white cats, rabbits and bears:
# a white or near-white body (a bubble's fill, or a few levels off the
# background) in a mid grey outline, with a pastel accent.
PALE_SHARE = 0.35
PALE_BODIES = ((255, 255, 255), (253, 253, 251), (255, 252, 246))
PALE_OUTLINES = ((120, 120, 120), (100, 96, 96), (140, 130, 130))
PALE_ACCENTS = ((250, 190, 200), (190, 220, 250), (250, 225, 160))
WORD_INKS = ((220, 40, 40), (250, 110, 20), (24, 110, 220), (7, 150, 80), (150, 60, 190), (230, 60, 140),
             (200, 140, 0))
WORD_OUTLINES = ((255, 255, 255), (60, 40, 30))
WORD_OUTLINE_SHARE = 0.4
WORDS = ("早安", "晚安", "收到", "谢谢", "加油!", "OK", "好的", "哈哈哈", "么么哒", "辛苦啦", "冲呀", "点赞",
         "THANKS", "Good!", "开心", "爱你哟", "生日快乐", "新年好", "没问题", "666")
WORD_FONTS = (18, 34)          # px at 100 %: the body's is 14
WORD_HEIGHT_SHARE = 0.2        # of the card's height: the word's font at most
SIDE_INSET = 18                # px at 100 %: the word's least inset from the sides
BOTTOM_INSETS = (5, 16)        # px at 100 %: the word's inset from the bottom edge
TOP_MARGIN_SHARE = (0.05, 0.12)  # of the height: above the drawing
FIGURE_WIDTH_SHARE = (0.6, 0.9)  # of the width: the drawing's
FIGURE_STRETCH = 1.3           # the drawing's longer side over its shorter, at most
FIGURE_GAP = (2, 8)            # px at 100 %: between the drawing and the word


def _pick(rng: np.random.Generator, options: tuple):
    return options[int(rng.integers(len(options)))]


def _colour(rng: np.random.Generator, options: tuple[RGB, ...]) -> tuple[int, int, int, int]:
    return _pick(rng, options) + (255,)


def _ground(rng: np.random.Generator, w: int, h: int) -> Image.Image:
    """The card's ground with round corners outside which it is clear."""
    art = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    form = GROUND_FORMS[int(rng.choice(len(GROUND_FORMS), p=GROUND_FORM_WEIGHTS))]
    if form == "clear":
        return art
    if form == "tint":
        base = (255, 255, 255) if rng.random() < 0.7 else (0, 0, 0)
        fill = base + (int(rng.integers(TINT_ALPHAS[0], TINT_ALPHAS[1] + 1)),)
    else:
        fill = _pick(rng, FLAT_GROUNDS) + (255,)
    radius = max(2, int(min(w, h) * rng.uniform(*CORNER_SHARE)))
    ImageDraw.Draw(art).rounded_rectangle((0, 0, w - 1, h - 1), radius, fill=fill)
    return art


def _eyes_and_mouth(draw: ImageDraw.ImageDraw, cx: float, cy: float, rx: float, ry: float, ink: tuple, line: int,
                    rng: np.random.Generator) -> None:
    eye = max(2, min(rx, ry) / 7)
    for dx in (-rx / 2.6, rx / 2.6):
        draw.ellipse((cx + dx - eye, cy - ry / 6 - eye, cx + dx + eye, cy - ry / 6 + eye), fill=ink)
    if rng.random() < 0.5:
        draw.arc((cx - rx / 2.5, cy - ry / 6, cx + rx / 2.5, cy + ry / 2.2), 20, 160, fill=ink, width=line)
    else:
        draw.ellipse((cx - rx / 5, cy + ry / 6, cx + rx / 5, cy + ry / 2.2), fill=(200, 40, 50, 255), outline=ink,
                     width=max(1, line // 2))


def _figure(draw: ImageDraw.ImageDraw, rng: np.random.Generator, box: Rect) -> None:
    """A flat drawing filling `box`: a face, an animal's head or an object,
    in colourful flat areas with a dark mid outline."""
    x1, y1, x2, y2 = box
    w, h = x2 - x1, y2 - y1
    if w < 8 or h < 8:
        return
    if rng.random() < PALE_SHARE:
        body, other, ink = _colour(rng, PALE_BODIES), _colour(rng, PALE_ACCENTS), _colour(rng, PALE_OUTLINES)
    else:
        body, other = _colour(rng, FIGURE_COLOURS), _colour(rng, FIGURE_COLOURS)
        ink = _colour(rng, OUTLINES)
    line = max(2, min(w, h) // 24)
    cx, cy, rx, ry = x1 + w / 2, y1 + h / 2, w / 2 - line, h / 2 - line
    form = _pick(rng, FIGURES)
    if form in ("face", "animal"):
        if form == "animal":
            ear_x, ear_y = rx / 2.6, ry / 2.6
            for ex in (cx - rx * 0.62, cx + rx * 0.62):
                draw.ellipse((ex - ear_x, y1 + line, ex + ear_x, y1 + line + 2 * ear_y), fill=other, outline=ink,
                             width=line)
            cy, ry = cy + ry * 0.15, ry * 0.85
        draw.ellipse((cx - rx, cy - ry, cx + rx, cy + ry), fill=body, outline=ink, width=line)
        _eyes_and_mouth(draw, cx, cy, rx, ry, ink, line, rng)
        return
    if form == "heart":
        draw.ellipse((cx - rx, y1, cx, cy + ry * 0.1), fill=body)
        draw.ellipse((cx, y1, cx + rx, cy + ry * 0.1), fill=body)
        draw.polygon(((cx - rx * 0.97, cy - ry * 0.25), (cx + rx * 0.97, cy - ry * 0.25), (cx, cy + ry)), fill=body)
        return
    if form == "star":
        points = [(cx + (rx if k % 2 == 0 else rx * 0.45) * np.sin(k * np.pi / 5),
                   cy - (ry if k % 2 == 0 else ry * 0.45) * np.cos(k * np.pi / 5)) for k in range(10)]
        draw.polygon(points, fill=body, outline=ink, width=line)
        return
    if form == "cup":
        draw.rounded_rectangle((cx - rx * 0.75, cy - ry * 0.45, cx + rx * 0.45, cy + ry), max(2, int(rx / 6)),
                               fill=body, outline=ink, width=line)
        draw.arc((cx + rx * 0.2, cy - ry * 0.25, cx + rx, cy + ry * 0.45), 270, 90, fill=ink, width=line * 2)
        for dx in (-rx * 0.4, -rx * 0.05):
            draw.arc((cx + dx - rx * 0.12, y1 + line, cx + dx + rx * 0.12, cy - ry * 0.55), 90, 270, fill=ink,
                     width=line)
        return
    draw.rectangle((cx - rx * 0.85, cy - ry * 0.4, cx + rx * 0.85, cy + ry), fill=body, outline=ink, width=line)
    draw.rectangle((cx - rx, cy - ry * 0.75, cx + rx, cy - ry * 0.35), fill=other, outline=ink, width=line)
    draw.rectangle((cx - rx * 0.12, cy - ry * 0.75, cx + rx * 0.12, cy + ry), fill=ink)


def word_card(w: int, h: int, seed: int, m: Look) -> Lettered:
    """A sticker or card of `w` x `h` px: a large flat drawing in its middle
    and a word in big coloured print centred along its bottom."""
    rng = np.random.default_rng(seed)
    art = _ground(rng, w, h)
    draw = ImageDraw.Draw(art)
    room = w - 2 * m.px(SIDE_INSET)
    size = max(7, min(m.px(int(rng.integers(WORD_FONTS[0], WORD_FONTS[1] + 1))), int(h * WORD_HEIGHT_SHARE)))
    word = _pick(rng, WORDS)
    while size > 7 and m.text_width(word, size) > room:
        size -= 1
    lines: list[tuple[str, Rect]] = []
    font = m.font(size)
    stroke = max(1, size // 12) if rng.random() < WORD_OUTLINE_SHARE else 0
    left, top, right, bottom = font.getbbox(word, anchor="la", stroke_width=stroke)
    inset = m.px(int(rng.integers(BOTTOM_INSETS[0], BOTTOM_INSETS[1] + 1)))
    x = (w - (right - left)) // 2 - left
    y = h - inset - bottom
    figure_bottom = y + top - m.px(int(rng.integers(FIGURE_GAP[0], FIGURE_GAP[1] + 1)))
    figure_top = int(h * rng.uniform(*TOP_MARGIN_SHARE))
    figure_w = int(w * rng.uniform(*FIGURE_WIDTH_SHARE))
    figure_h = figure_bottom - figure_top
    figure_w, figure_h = min(figure_w, int(figure_h * FIGURE_STRETCH)), min(figure_h, int(figure_w * FIGURE_STRETCH))
    x1, y1 = (w - figure_w) // 2, figure_top + (figure_bottom - figure_top - figure_h) // 2
    _figure(draw, rng, (x1, y1, x1 + figure_w, y1 + figure_h))
    style = {"stroke_width": stroke, "stroke_fill": _colour(rng, WORD_OUTLINES)} if stroke else {}
    draw.text((x, y), word, font=font, fill=_colour(rng, WORD_INKS), anchor="la", **style)
    box = tuple(int(v) for v in draw.textbbox((x, y), word, font=font, anchor="la", stroke_width=stroke))
    if box[0] >= 0 and box[1] >= 0 and box[2] <= w and box[3] <= h:
        lines.append((word, box))
    return Lettered(art, tuple(lines))


STICKER_CARDS = {"word_card": word_card}
