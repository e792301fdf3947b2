"""A random scene's look: its display scale and its font."""
from __future__ import annotations

import random

from . import fonts

SCALES = (1.0, 1.25, 1.5, 1.75)    # the display scales the desktop offers
WINDOW_HEIGHTS = (600, 1100)       # px, a chat view's or a session list's


def random_look(rng: random.Random) -> tuple[float, str]:
    """(display scale, font face name)."""
    return rng.choice(SCALES), rng.choice(fonts.FACE_NAMES)
