"""Random session lists: titles of every nickname shape, picture and letter
avatars, badges, mute marks, pinned and selected rows, the pinned-chats fold.

A `SessionProfile` draws the list's look, its height and its JPEG copy:
`CLASSIC_SESSIONS` as the first draw, `WIDE_SESSIONS` at scales up to 250 %
on windows sized for them, a share of them saved as JPEG.
"""
from __future__ import annotations

import dataclasses
import random
from dataclasses import dataclass
from typing import Callable

from . import vocabulary as vocab
from .look import Look
from .model import SessionListScene, SessionRow, StickyFold
from .random_looks import WINDOW_HEIGHTS, jpeg_quality, random_look, wide_look, wide_window_height

SESSION_WIDTH_AT_100 = (230, 300)
LETTER_AVATAR_SHARE = 0.4


def _session_title(rng: random.Random) -> str:
    pick = rng.randrange(3)
    if pick == 0:
        return rng.choice(vocab.GROUP_TITLES)
    return vocab.nickname(rng)


def _fitting_title(rng: random.Random, m: Look, room: int) -> str:
    """A title that fits its row whole (the truth names it as drawn)."""
    for _ in range(20):
        title = _session_title(rng)
        if m.text_width(title, m.SESSION_TITLE_FONT) <= room:
            return title
    return rng.choice(vocab.CHINESE_NAMES)


def _session_row(rng: random.Random, m: Look, width: int, pinned: bool, seed: int) -> SessionRow:
    time = vocab.session_time(rng)
    room = width - m.SESSION_RIGHT_PAD - m.SESSION_TEXT_LEFT - m.text_width(time, m.SESSION_TIME_FONT) - m.px(8)
    title = _fitting_title(rng, m, room)
    preview = rng.choice(vocab.SESSION_PREVIEWS)
    if rng.random() < 0.4:
        preview = f"{vocab.nickname_of(vocab.nickname(rng))}: {preview}"
    unread = rng.choice((0, 0, 0, 1, 2, 5, 12, 99, 128)) if rng.random() < 0.5 else 0
    letter = title.strip()[0] if rng.random() < LETTER_AVATAR_SHARE else ""
    return SessionRow(title, preview, time, unread=unread, mute=rng.random() < 0.2, pinned=pinned,
                      seed=seed, letter=letter)


@dataclass(frozen=True)
class SessionProfile:
    """How a session list is drawn: its look, its height at that scale, its JPEG quality."""

    look: Callable[[random.Random], tuple[float, str]]
    height: Callable[[random.Random, float], int]
    jpeg: Callable[[random.Random], int | None]


def _classic_height(rng: random.Random, scale: float) -> int:
    return rng.randint(*WINDOW_HEIGHTS)


def _lossless(rng: random.Random) -> None:
    return None


CLASSIC_SESSIONS = SessionProfile(random_look, _classic_height, _lossless)
WIDE_SESSIONS = SessionProfile(wide_look, wide_window_height, jpeg_quality)


def random_session_list(rng: random.Random, key: str,
                        profile: SessionProfile = CLASSIC_SESSIONS) -> SessionListScene:
    scale, face = profile.look(rng)
    m = Look(scale, face)
    width = int(rng.randint(*SESSION_WIDTH_AT_100) * scale)
    height = profile.height(rng, scale)
    rows: list[SessionRow | StickyFold] = []
    used = 0
    if rng.random() < 0.3:
        rows.append(StickyFold(rng.randint(1, 5)))
        used += m.STICKY_ROW_HEIGHT
    pinned = rng.randint(0, 2)
    selected = rng.randrange(-3, 8)        # no selected row when negative or past the end
    while used + m.SESSION_ROW_HEIGHT <= height:
        i = len(rows)
        row = _session_row(rng, m, width, pinned=i < pinned, seed=rng.randrange(10_000))
        rows.append(dataclasses.replace(row, selected=i == selected))
        used += m.SESSION_ROW_HEIGHT
    return SessionListScene(rows=tuple(rows), key=key, width=width, height=height, scale=scale, font=face,
                            jpeg_quality=profile.jpeg(rng))
