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

from dataclasses import dataclass, replace
from typing import Any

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


def _sheet(rng: np.random.Generator, form: str) -> tuple[int, int, int, int] | None:
    """The ground's fill for `form`: none (clear), a white or black tint a
    few levels (a level or two: "faint") off the background, a white or a
    light flat colour."""
    if form == "clear":
        return None
    if form in ("tint", "faint"):
        white_share, alphas = (0.7, TINT_ALPHAS) if form == "tint" else (0.6, FAINT_ALPHAS)
        base = (255, 255, 255) if rng.random() < white_share else (0, 0, 0)
        return base + (int(rng.integers(alphas[0], alphas[1] + 1)),)
    return _pick(rng, WHITE_GROUNDS if form == "white" else FLAT_GROUNDS) + (255,)


def _ground(rng: np.random.Generator, w: int, h: int, forms: tuple[str, ...] = GROUND_FORMS,
            weights: tuple[float, ...] = GROUND_FORM_WEIGHTS) -> Image.Image:
    """The card's ground with round corners outside which it is clear."""
    art = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    fill = _sheet(rng, forms[int(rng.choice(len(forms), p=weights))])
    if fill is None:
        return art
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


@dataclass(frozen=True)
class _Word:
    """A card's word laid out centred along its bottom, and where the
    drawing over it ends."""
    text: str
    size: int
    font: Any
    stroke: int
    at: tuple[int, int]
    inset: int
    figure_bottom: int


def _word_at_bottom(rng: np.random.Generator, w: int, h: int, fonts: tuple[int, int], m: Look) -> _Word:
    """A word of the card's print in a size from `fonts` (px at 100 %) that
    fits its width, centred along the bottom of a `w` x `h` card."""
    room = w - 2 * m.px(SIDE_INSET)
    size = max(7, min(m.px(int(rng.integers(fonts[0], fonts[1] + 1))), int(h * WORD_HEIGHT_SHARE)))
    text = _pick(rng, WORDS)
    while size > 7 and m.text_width(text, size) > room:
        size -= 1
    font = m.font(size)
    stroke = max(1, size // 12) if rng.random() < WORD_OUTLINE_SHARE else 0
    left, top, right, bottom = font.getbbox(text, anchor="la", stroke_width=stroke)
    inset = m.px(int(rng.integers(BOTTOM_INSETS[0], BOTTOM_INSETS[1] + 1)))
    x = (w - (right - left)) // 2 - left
    y = h - inset - bottom
    figure_bottom = y + top - m.px(int(rng.integers(FIGURE_GAP[0], FIGURE_GAP[1] + 1)))
    return _Word(text, size, font, stroke, (x, y), inset, figure_bottom)


def _print_word(draw: ImageDraw.ImageDraw, rng: np.random.Generator, word: _Word, w: int,
                h: int) -> tuple[tuple[str, Rect], ...]:
    """Prints the word in a coloured ink (outlined where it has a stroke);
    its line, where the whole word lies on the card."""
    style = {"stroke_width": word.stroke, "stroke_fill": _colour(rng, WORD_OUTLINES)} if word.stroke else {}
    draw.text(word.at, word.text, font=word.font, fill=_colour(rng, WORD_INKS), anchor="la", **style)
    box = tuple(int(v) for v in draw.textbbox(word.at, word.text, font=word.font, anchor="la",
                                               stroke_width=word.stroke))
    if box[0] >= 0 and box[1] >= 0 and box[2] <= w and box[3] <= h:
        return ((word.text, box),)
    return ()


def word_card(w: int, h: int, seed: int, m: Look) -> Lettered:
    """A sticker or card of `w` x `h` px: a large flat drawing in its middle
    and a word in big coloured print centred along its bottom."""
    rng = np.random.default_rng(seed)
    art = _ground(rng, w, h)
    draw = ImageDraw.Draw(art)
    word = _word_at_bottom(rng, w, h, WORD_FONTS, m)
    figure_bottom = word.figure_bottom
    figure_top = int(h * rng.uniform(*TOP_MARGIN_SHARE))
    figure_w = int(w * rng.uniform(*FIGURE_WIDTH_SHARE))
    figure_h = figure_bottom - figure_top
    figure_w, figure_h = min(figure_w, int(figure_h * FIGURE_STRETCH)), min(figure_h, int(figure_w * FIGURE_STRETCH))
    x1, y1 = (w - figure_w) // 2, figure_top + (figure_bottom - figure_top - figure_h) // 2
    _figure(draw, rng, (x1, y1, x1 + figure_w, y1 + figure_h))
    return Lettered(art, _print_word(draw, rng, word, w, h))


# --- big cards -----------------------------------------------------------------------
# Bigger stickers and cards, as packs of greetings draw them: often on the
# chat's background itself (a clear ground, or one a level or two off it,
# so that the card's edge does not show at all) or on a white or near-white
# sheet, as tall as a quarter of the view, their drawing a cartoon figure
# (a body, a head, arms), a light flat shape with a small face, or a few
# flat shapes side by side filling most of
# the card, the word in big coloured print centred along the bottom (now
# and then no bigger than the body's print, now and then drawn over the
# drawing's lower part in an outline).
BIG_GROUND_FORMS = ("clear", "faint", "white", "flat")
BIG_GROUND_WEIGHTS = (0.4, 0.2, 0.25, 0.15)
FAINT_ALPHAS = (2, 8)              # of 255: a white or black tint a level or two off the background
WHITE_GROUNDS = ((255, 255, 255), (252, 252, 252), (250, 250, 248))
BIG_FIGURES = ("character", "shapes", "figure", "blob")
BIG_FIGURE_WEIGHTS = (0.3, 0.2, 0.2, 0.3)
# A light flat shape, as some packs draw a pale body with a small face and
# no outline: one light colour (none of the chat's fills) with dots for eyes.
BLOB_COLOURS = ((245, 226, 200), (224, 236, 246), (236, 236, 236), (250, 234, 240), (230, 242, 224),
                (240, 232, 250), (250, 244, 214), (252, 252, 252), (246, 246, 243), (228, 236, 250))
BLOB_FORMS = ("ellipse", "rounded", "heart")
BIG_WORD_FONTS = (17, 38)          # px at 100 %
SMALL_WORD_FONTS = (12, 15)        # px at 100 %: a word at about the body's size
SMALL_WORD_SHARE = 0.15
BIG_FIGURE_WIDTH_SHARE = (0.7, 0.95)
BIG_FIGURE_STRETCH = 1.6           # the drawing's longer side over its shorter, at most
BEHIND_WORD_SHARE = 0.3            # of the cards: the drawing reaching down behind the word, drawn in an outline


def _character(draw: ImageDraw.ImageDraw, rng: np.random.Generator, box: Rect) -> None:
    """A cartoon character: a body under a big head, two arms, two feet, in
    flat colours with a dark mid outline."""
    x1, y1, x2, y2 = box
    w, h = x2 - x1, y2 - y1
    body, other = _colour(rng, FIGURE_COLOURS), _colour(rng, FIGURE_COLOURS)
    ink = _colour(rng, OUTLINES)
    line = max(2, min(w, h) // 28)
    cx = x1 + w / 2
    head_r = min(w * 0.32, h * 0.27)
    head_cy = y1 + line + head_r
    body_top, body_bottom = head_cy + head_r * 0.7, y2 - h * 0.08
    body_rx = min(w * 0.3, head_r * 0.95)
    for side in (-1, 1):  # arms, raised or down
        ax = cx + side * body_rx * 1.05
        ay = body_top + (body_bottom - body_top) * (0.2 if rng.random() < 0.5 else 0.45)
        draw.ellipse((ax - w * 0.12, ay - h * 0.06, ax + w * 0.12, ay + h * 0.06), fill=body, outline=ink, width=line)
    for side in (-1, 1):  # feet
        fx = cx + side * body_rx * 0.5
        draw.ellipse((fx - w * 0.1, y2 - h * 0.12, fx + w * 0.1, y2 - line), fill=other, outline=ink, width=line)
    draw.ellipse((cx - body_rx, body_top, cx + body_rx, body_bottom), fill=body, outline=ink, width=line)
    draw.ellipse((cx - head_r, head_cy - head_r, cx + head_r, head_cy + head_r), fill=other, outline=ink, width=line)
    _eyes_and_mouth(draw, cx, head_cy, head_r, head_r, ink, line, rng)


def _shapes(draw: ImageDraw.ImageDraw, rng: np.random.Generator, box: Rect) -> None:
    """Two or three flat drawings side by side (a heart, a star, a face),
    apart from each other, the middle one the biggest."""
    x1, y1, x2, y2 = box
    w = x2 - x1
    n = int(rng.integers(2, 4))
    widths = [1.0] * n
    if n == 3:
        widths[1] = 1.6
    total = sum(widths)
    gap = w * 0.06
    x = x1
    for share in widths:
        part = (w - gap * (n - 1)) * share / total
        ph = min(y2 - y1, part * FIGURE_STRETCH)
        top = y2 - ph
        _figure(draw, rng, (int(x), int(top), int(x + part), int(y2)))
        x += part + gap


def _blob(draw: ImageDraw.ImageDraw, rng: np.random.Generator, box: Rect) -> None:
    """A light flat shape filling `box`, now and then with a small face."""
    x1, y1, x2, y2 = box
    w, h = x2 - x1, y2 - y1
    body = _colour(rng, BLOB_COLOURS)
    form = _pick(rng, BLOB_FORMS)
    if form == "ellipse":
        draw.ellipse(box, fill=body)
    elif form == "rounded":
        draw.rounded_rectangle(box, max(2, int(min(w, h) * 0.25)), fill=body)
    else:
        cx, cy, rx, ry = x1 + w / 2, y1 + h / 2, w / 2, h / 2
        draw.ellipse((cx - rx, y1, cx, cy + ry * 0.1), fill=body)
        draw.ellipse((cx, y1, cx + rx, cy + ry * 0.1), fill=body)
        draw.polygon(((cx - rx * 0.97, cy - ry * 0.25), (cx + rx * 0.97, cy - ry * 0.25), (cx, cy + ry)), fill=body)
    if rng.random() < 0.6:
        eye = max(1, min(w, h) / 30)
        ink = _colour(rng, OUTLINES)
        for dx in (-w / 8, w / 8):
            draw.ellipse((x1 + w / 2 + dx - eye, y1 + h * 0.4 - eye, x1 + w / 2 + dx + eye, y1 + h * 0.4 + eye), fill=ink)


def big_word_card(w: int, h: int, seed: int, m: Look) -> Lettered:
    """A big sticker or card of `w` x `h` px: a drawing filling most of it
    and a word centred along its bottom, on the background's own ground, a
    level or two off it, or a white or light sheet."""
    rng = np.random.default_rng(seed)
    art = _ground(rng, w, h, BIG_GROUND_FORMS, BIG_GROUND_WEIGHTS)
    draw = ImageDraw.Draw(art)
    fonts = SMALL_WORD_FONTS if rng.random() < SMALL_WORD_SHARE else BIG_WORD_FONTS
    word = _word_at_bottom(rng, w, h, fonts, m)
    figure_bottom = word.figure_bottom
    if rng.random() < BEHIND_WORD_SHARE:  # the drawing goes on down behind the word
        figure_bottom = h - word.inset // 2
        word = replace(word, stroke=max(word.stroke, 1, word.size // 12))
    figure_top = int(h * rng.uniform(*TOP_MARGIN_SHARE))
    figure_w = int(w * rng.uniform(*BIG_FIGURE_WIDTH_SHARE))
    figure_h = figure_bottom - figure_top
    figure_w = min(figure_w, int(figure_h * BIG_FIGURE_STRETCH))
    figure_h = min(figure_h, int(figure_w * BIG_FIGURE_STRETCH))
    x1, y1 = (w - figure_w) // 2, figure_bottom - figure_h
    figure_box = (x1, y1, x1 + figure_w, y1 + figure_h)
    form = BIG_FIGURES[int(rng.choice(len(BIG_FIGURES), p=BIG_FIGURE_WEIGHTS))]
    if figure_w >= 8 and figure_h >= 8:
        {"character": _character, "shapes": _shapes, "figure": _figure, "blob": _blob}[form](draw, rng, figure_box)
    return Lettered(art, _print_word(draw, rng, word, w, h))


STICKER_CARDS = {"word_card": word_card, "big_word_card": big_word_card}
