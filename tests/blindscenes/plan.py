"""The scene-wide draws made first from the seed: what is drawn, at which
display scale, in which font, palette and window size, and where it stands."""
from __future__ import annotations

import random
from dataclasses import dataclass

from .fonts import FONT_NAMES

BLIND_SEEDS = range(7000, 7130)

SCALES = (1.0, 1.25, 1.5, 1.75, 2.0, 2.25, 2.5)
SCALE_WEIGHTS = (3, 2, 2, 2, 2, 1, 1)
SESSION_SHARE = 0.15
GROUP_SHARE = 0.6
GREEN_SHARE = 0.6
JPEG_SHARE = 0.25
JPEG_QUALITY = (75, 95)
AVATAR_SHARE = 0.8
LONG_CHAT_SHARE = 0.6
SCROLLED_TO_END_SHARE = 1 / 3
CHAT_WIDTH = (460, 1000)
CHAT_HEIGHT = (480, 1000)
SESSION_WIDTH = (240, 340)
SESSION_HEIGHT = (400, 1000)
SCREEN_ORIGIN_SHARE = 0.5
# Physical screens the window stands on, by display scale.
SCREENS = ((1.25, (1920, 1080)), (1.75, (2560, 1440)), (2.5, (3840, 2160)))


@dataclass(frozen=True)
class Plan:
    seed: int
    kind: str        # "group", "private" or "session"
    scale: float
    family: str
    palette: str     # "green", "blue" or "session"
    jpeg: int | None
    avatars: bool
    width: int
    height: int
    origin: tuple[int, int]
    view: str        # "top", "bottom" (a short chat), "scroll", "end" (a long one)


def _screen(scale: float) -> tuple[int, int]:
    return next(size for limit, size in SCREENS if scale <= limit)


def plan_scene(seed: int) -> Plan:
    if not isinstance(seed, int) or isinstance(seed, bool):
        raise TypeError(f"seed must be an int, not {type(seed).__name__}")
    rng = random.Random(f"blindscenes-plan-{seed}")
    scale = rng.choices(SCALES, SCALE_WEIGHTS)[0]
    session = rng.random() < SESSION_SHARE
    kind = "session" if session else ("group" if rng.random() < GROUP_SHARE else "private")
    family = rng.choice(FONT_NAMES)
    green = rng.random() < GREEN_SHARE
    palette = "session" if session else ("green" if green else "blue")
    jpeg = rng.randint(*JPEG_QUALITY) if rng.random() < JPEG_SHARE else None
    avatars = session or rng.random() < AVATAR_SHARE
    widths, heights = (SESSION_WIDTH, SESSION_HEIGHT) if session else (CHAT_WIDTH, CHAT_HEIGHT)
    width = round(scale * rng.uniform(*widths))
    height = round(scale * rng.uniform(*heights))
    origin = (0, 0)
    if rng.random() < SCREEN_ORIGIN_SHARE:
        screen_w, screen_h = _screen(scale)
        origin = (rng.randint(0, max(0, screen_w - width)), rng.randint(0, max(0, screen_h - height)))
    if session:
        view = "top"
    elif rng.random() < LONG_CHAT_SHARE:
        view = "end" if rng.random() < SCROLLED_TO_END_SHARE else "scroll"
    else:
        view = rng.choice(("top", "bottom"))
    return Plan(seed, kind, scale, family, palette, jpeg, avatars, width, height, origin, view)
