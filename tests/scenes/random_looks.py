"""A random scene's look: its display scale and font, and for the wide draw
its window on a screen of that scale, its palette, its gaps and whether it
was saved as JPEG.

The classic draw (`random_look`, `WINDOW_HEIGHTS`) keeps the first scenes'
numbers: scales up to 175 %, windows of one size range at every scale.
The wide draw covers the client as desktops show it: scales up to 250 %
(a 4K screen), windows of s times the 100 % size at scale s, own bubbles
in the client's greens or the enterprise theme's pale blues, near-white
received bubbles, grey backgrounds and inks of several tones, and text
bubbles of other line pitches, paddings, corners and tails.
"""
from __future__ import annotations

import random

from . import fonts
from .look import BubbleShape
from .model import Spacing
from .style import RGB, BubbleStyle, Palette

SCALES = (1.0, 1.25, 1.5, 1.75)    # the display scales the desktop offers
WINDOW_HEIGHTS = (600, 1100)       # px, a chat view's or a session list's

# --- the wide draw ---------------------------------------------------------------
WIDE_SCALES = {1.0: 3, 1.25: 2, 1.5: 2, 1.75: 2, 2.0: 2, 2.25: 1, 2.5: 1}   # scale: weight
WIDE_WINDOW_WIDTHS = (460, 1000)   # px at 100 %: a window at scale s is s times as large
WIDE_WINDOW_HEIGHTS = (480, 1000)
JPEG_SHARE = 0.25
JPEG_QUALITIES = (75, 95)
BACKGROUND_GREYS = (230, 245)
RECEIVED_WHITES = (248, 255)
OWN_GREENS: tuple[RGB, ...] = ((149, 236, 105), (158, 234, 106), (137, 222, 98), (169, 234, 122))
OWN_BLUES: tuple[RGB, ...] = ((204, 228, 255), (198, 222, 252), (210, 230, 250))
GREEN_SHARE = 0.6
GREEN_JITTER, BLUE_JITTER = 6, 5
BODY_INKS = (0, 50)
NICKNAME_GREYS = (120, 200)
TIME_GREYS = (140, 185)
QUOTE_GREYS = (100, 140)
QUOTE_BAR_GREYS = (185, 215)
QUOTE_PANEL_DARKER = (6, 14)       # a received quote panel under its bubble's fill
OWN_PANEL_WHITE = (0.55, 0.75)     # an own quote panel: the fill mixed with this much white
FILE_SIZE_GREYS = (140, 175)
FILE_CARD_WHITES = (250, 255)
SUFFIX_ACCENT_SHARE = 0.8
CENTRE_PLATE_SHARE = 0.3           # of the palettes: a pale plate behind time rows and notices
CENTRE_PLATE_DARKER = (6, 20)      # its grey under the background
ENTRY_GAPS = (14, 24)              # px at 100 %: between speakers, around time rows and notices
RUN_GAPS = (7, 14)                 # between two messages of one speaker
GAP_JITTER = 1
# A text bubble's shape, px at 100 %: the client's own and those of other
# themes and client versions (a taller or shorter line pitch, wider or
# narrower paddings, rounder corners, another tail).
LINE_PITCHES = (18, 25)
BUBBLE_PADS_X = (8, 14)
BUBBLE_PADS_Y = (6, 12)
BUBBLE_RADII = (3, 8)
TAIL_TOPS = (8, 14)
TAIL_WIDTHS = (4, 7)
TAIL_HEIGHTS = (8, 12)
CLIENT_SHAPE_SHARE = 0.35          # scenes that keep the client's own shape


def random_look(rng: random.Random) -> tuple[float, str]:
    """(display scale, font face name)."""
    return rng.choice(SCALES), rng.choice(fonts.FACE_NAMES)


def wide_look(rng: random.Random) -> tuple[float, str]:
    """(display scale up to 250 %, by the scales' weights; font face name)."""
    scales, weights = zip(*WIDE_SCALES.items())
    return rng.choices(scales, weights)[0], rng.choice(fonts.FACE_NAMES)


def zenhei_look(rng: random.Random) -> tuple[float, str]:
    """The wide draw's display scale, in WenQuanYi Zen Hei (the wide draw's
    numbers taken all the same, so a seed keeps the rest of its scene)."""
    scale, _face = wide_look(rng)
    return scale, fonts.ZENHEI_FAMILY


def wide_window(rng: random.Random, scale: float) -> tuple[int, int]:
    """(width, height) of a chat window at `scale`: scale times a 100 % size."""
    return (round(scale * rng.randint(*WIDE_WINDOW_WIDTHS)),
            round(scale * rng.randint(*WIDE_WINDOW_HEIGHTS)))


def wide_window_height(rng: random.Random, scale: float) -> int:
    return round(scale * rng.randint(*WIDE_WINDOW_HEIGHTS))


def jpeg_quality(rng: random.Random) -> int | None:
    """The JPEG quality a screenshot was saved at, or None (kept lossless)."""
    return rng.randint(*JPEG_QUALITIES) if rng.random() < JPEG_SHARE else None


def _grey(level: int) -> RGB:
    return (level, level, level)


def _clamp(value: int) -> int:
    return max(0, min(255, value))


def _varied(rng: random.Random, base: RGB, jitter: int) -> RGB:
    return tuple(_clamp(c + rng.randint(-jitter, jitter)) for c in base)


def _own_fill(rng: random.Random) -> RGB:
    if rng.random() < GREEN_SHARE:
        return _varied(rng, rng.choice(OWN_GREENS), GREEN_JITTER)
    return _varied(rng, rng.choice(OWN_BLUES), BLUE_JITTER)


def is_green(fill: RGB) -> bool:
    """Whether an own bubble's fill is of the green family (else the blue one)."""
    return fill[1] > fill[2]


def wide_palette(rng: random.Random) -> Palette:
    """A chat view's colours drawn within the client's ranges."""
    base = rng.randint(BACKGROUND_GREYS[0], BACKGROUND_GREYS[1] - 1)    # channels base or base + 1
    background = tuple(base + rng.randint(0, 1) for _ in range(3))
    body_level = rng.randint(*BODY_INKS)
    body = tuple(_clamp(body_level + rng.randint(-3, 3)) for _ in range(3))
    white = rng.randint(*RECEIVED_WHITES)
    received = BubbleStyle(_grey(white), body, _grey(white - rng.randint(*QUOTE_PANEL_DARKER)),
                           _grey(rng.randint(*QUOTE_BAR_GREYS)))
    fill = _own_fill(rng)
    mix = rng.uniform(*OWN_PANEL_WHITE)
    panel = tuple(round(c + (255 - c) * mix) for c in fill)
    own = BubbleStyle(fill, body, panel, _grey(rng.randint(*QUOTE_BAR_GREYS)))
    nickname = rng.randint(*NICKNAME_GREYS)
    time = nickname if TIME_GREYS[0] <= nickname <= TIME_GREYS[1] and rng.random() < 0.3 \
        else rng.randint(*TIME_GREYS)
    return Palette(background=background, received=received, own=own, nickname_text=_grey(nickname),
                   suffix_accents=rng.random() < SUFFIX_ACCENT_SHARE, time_text=_grey(time),
                   notice_text=_grey(time), quote_text=_grey(rng.randint(*QUOTE_GREYS)),
                   file_size_text=_grey(rng.randint(*FILE_SIZE_GREYS)),
                   file_card=_grey(rng.randint(*FILE_CARD_WHITES)),
                   centre_plate=_centre_plate(background, fill))


def _centre_plate(background: RGB, own_fill: RGB) -> RGB | None:
    """The plate behind a palette's centred rows, or None: its own draw,
    seeded by the colours drawn before it, so that the palette's other
    draws stay what they were."""
    rng = random.Random(f"centre-plate-{background}-{own_fill}")
    if rng.random() >= CENTRE_PLATE_SHARE:
        return None
    darker = rng.randint(*CENTRE_PLATE_DARKER)
    return tuple(c - darker for c in background)


def wide_spacing(rng: random.Random) -> Spacing:
    """The gaps a scene draws: the usual one and the shorter one within a speaker's run."""
    return Spacing(entry_gap=rng.randint(*ENTRY_GAPS), run_gap=rng.randint(*RUN_GAPS),
                   jitter=GAP_JITTER, seed=rng.randrange(10_000))


def wide_shape(seed: int) -> BubbleShape:
    """A text bubble's shape drawn from `seed` (its own draw, so that the
    scene's other draws stay what they were)."""
    rng = random.Random(f"bubble-shape-{seed}")
    if rng.random() < CLIENT_SHAPE_SHARE:
        return BubbleShape()
    return BubbleShape(BODY_LINE_HEIGHT=rng.randint(*LINE_PITCHES), BUBBLE_PAD_X=rng.randint(*BUBBLE_PADS_X),
                       BUBBLE_PAD_Y=rng.randint(*BUBBLE_PADS_Y), BUBBLE_RADIUS=rng.randint(*BUBBLE_RADII),
                       TAIL_TOP=rng.randint(*TAIL_TOPS), TAIL_WIDTH=rng.randint(*TAIL_WIDTHS),
                       TAIL_HEIGHT=rng.randint(*TAIL_HEIGHTS))
