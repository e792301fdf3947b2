"""Light pictures whose edge all but fades into the chat's background.

A screenshot of a light app, a chart or a white page sent into a chat whose
background is of nearly the same light grey: its ground stands a level or
two off the background, so only a faint step along its straight border and
the content inside (panels, rules, bars, icons, a chart's marks, no glyphs a
reader reads) tell where it lies.  Much of it shows its ground, so much of
it reads as the chat's background.
"""
from __future__ import annotations

import numpy as np
from PIL import Image, ImageDraw

from .flat_pictures import _text_line as _bars   # a line of word bars, no glyphs
from .style import RGB

GROUND_STEPS = (1, 3)          # levels per channel between the picture's ground and the background
PANEL_STEPS = (4, 12)          # levels a panel (a card, the chart's plot) stands lighter than the ground
RULE_DROP = (25, 45)           # levels a rule or an axis stands darker than the ground
MARK_COLOURS = ((64, 158, 255), (255, 120, 80), (90, 190, 120), (250, 190, 60), (160, 110, 220))
BAR_INKS = ((60, 60, 60), (140, 140, 140), (175, 175, 175))
FAINT_FORMS = ("chart", "cards", "page")


def _shifted(colour: RGB, step: int) -> RGB:
    """`colour` moved `step` levels on each channel, towards white when there
    is room, else towards black."""
    if max(colour) + step <= 255:
        return tuple(c + step for c in colour)  # type: ignore[return-value]
    return tuple(max(0, c - step) for c in colour)  # type: ignore[return-value]


def _darker(colour: RGB, drop: int) -> RGB:
    return tuple(max(0, c - drop) for c in colour)  # type: ignore[return-value]


def _chart(draw: ImageDraw.ImageDraw, rng: np.random.Generator, w: int, h: int, ground: RGB) -> None:
    """Axes, a few grid rules and bars or a line of marks, on the ground."""
    pad = max(4, min(w, h) // 8)
    x1, y1, x2, y2 = pad, pad, w - pad, h - pad
    axis = _darker(ground, int(rng.integers(*RULE_DROP)))
    grid = _darker(ground, int(rng.integers(8, 16)))
    for k in range(1, 4):
        y = y1 + (y2 - y1) * k // 4
        draw.line((x1, y, x2, y), fill=grid)
    draw.line((x1, y1, x1, y2), fill=axis, width=max(1, w // 120))
    draw.line((x1, y2, x2, y2), fill=axis, width=max(1, w // 120))
    count = int(rng.integers(4, 9))
    colour = MARK_COLOURS[int(rng.integers(len(MARK_COLOURS)))]
    step = (x2 - x1) / (count + 1)
    heights = rng.uniform(0.15, 0.9, size=count)
    if rng.random() < 0.5:
        bar = max(2, int(step * 0.5))
        for i, t in enumerate(heights):
            cx = int(x1 + step * (i + 1))
            draw.rectangle((cx - bar // 2, int(y2 - (y2 - y1) * t), cx + bar // 2, y2 - 1), fill=colour)
    else:
        points = [(int(x1 + step * (i + 1)), int(y2 - (y2 - y1) * t)) for i, t in enumerate(heights)]
        draw.line(points, fill=colour, width=max(1, min(w, h) // 60))
        r = max(2, min(w, h) // 45)
        for x, y in points:
            draw.ellipse((x - r, y - r, x + r, y + r), fill=colour)


def _cards(draw: ImageDraw.ImageDraw, rng: np.random.Generator, w: int, h: int, ground: RGB) -> None:
    """A light app's screen: lighter cards apart on the ground, each with an
    icon and a bar or two of grey print."""
    pad = max(4, min(w, h) // 14)
    panel = _shifted(ground, int(rng.integers(*PANEL_STEPS)))
    card_h = max(14, int(h * rng.uniform(0.16, 0.26)))
    y = pad
    while y + card_h <= h - pad:
        draw.rectangle((pad, y, w - pad - 1, y + card_h - 1), fill=panel)
        icon = max(5, int(card_h * 0.5))
        top = y + (card_h - icon) // 2
        draw.ellipse((2 * pad, top, 2 * pad + icon - 1, top + icon - 1),
                     fill=MARK_COLOURS[int(rng.integers(len(MARK_COLOURS)))])
        left = 3 * pad + icon
        line = max(2, card_h // 7)
        _bars(draw, rng, left, w - 2 * pad, y + card_h // 4, line, BAR_INKS[0])
        _bars(draw, rng, left, w - 2 * pad, y + card_h * 5 // 8, line, BAR_INKS[1])
        y += card_h + pad + int(rng.integers(0, pad + 1))


def _page(draw: ImageDraw.ImageDraw, rng: np.random.Generator, w: int, h: int, ground: RGB) -> None:
    """A white page with wide margins: a heading bar, a rule, short paragraphs
    of light grey bars and a box."""
    margin = max(6, w // 7)
    pitch = max(5, int(min(w, h) * rng.uniform(0.05, 0.08)))
    bar = max(2, pitch * 2 // 5)
    ink = BAR_INKS[int(rng.integers(len(BAR_INKS)))]
    y = margin
    _bars(draw, rng, margin, w - margin, y, bar + 1, BAR_INKS[0])
    y += 2 * pitch
    draw.line((margin, y, w - margin, y), fill=_darker(ground, int(rng.integers(*RULE_DROP))))
    y += pitch
    while y + pitch < h - margin:
        for _ in range(int(rng.integers(1, 4))):
            if y + pitch >= h - margin:
                break
            _bars(draw, rng, margin, w - margin, y, bar, ink)
            y += pitch
        y += pitch
        if rng.random() < 0.3 and y + 3 * pitch < h - margin:
            draw.rectangle((margin, y, w - margin, y + 2 * pitch), outline=_darker(ground, 20))
            y += 3 * pitch


def faint_picture(w: int, h: int, seed: int, background: RGB) -> Image.Image:
    """A light picture on a ground a level or two off `background`: a chart,
    a light app's cards or a white page (RGB)."""
    rng = np.random.default_rng(seed)
    ground = _shifted(tuple(int(c) for c in background), int(rng.integers(GROUND_STEPS[0], GROUND_STEPS[1] + 1)))
    shot = Image.new("RGB", (w, h), ground)
    draw = ImageDraw.Draw(shot)
    form = FAINT_FORMS[int(rng.integers(len(FAINT_FORMS)))]
    {"chart": _chart, "cards": _cards, "page": _page}[form](draw, rng, w, h, ground)
    return shot
