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
from .model import DEFAULT_SESSION_LOOK, SessionListScene, SessionLook, SessionRow, StickyFold
from .sessions import header_height
from . import style
from .random_looks import WINDOW_HEIGHTS, jpeg_quality, random_look, wide_look, wide_window_height
from .style import RGB

SESSION_WIDTH_AT_100 = (230, 300)
LETTER_AVATAR_SHARE = 0.4

# --- the wide draw's look (px at 100 %, grey levels) ---------------------------------
WIDE_ROW_HEIGHTS = (52, 76)
WIDE_AVATAR_SIZES = (16, 48)
AVATAR_ROW_ROOM = 8             # a row at least this much taller than its avatar
SESSION_BACKGROUNDS = (240, 252)
TITLE_INKS = (0, 60)
PREVIEW_GREYS = (120, 175)
TIME_GREYS = (140, 190)
BADGE_REDS: tuple[RGB, ...] = ((250, 81, 81), (244, 67, 54), (255, 59, 48), (230, 70, 70))
SELECTED_FILLS: tuple[RGB, ...] = ((190, 230, 200), (198, 198, 198), (210, 210, 210), (220, 220, 220),
                                   (200, 220, 245))
PINNED_DARKER = (6, 16)         # a pinned row's grey under the list's background
AVATAR_LEFTS = (6, 20)
TEXT_GAPS = (8, 16)
TITLE_FONTS = (13, 16)
PREVIEW_FONTS = (11, 13)
TIME_FONTS = (10, 12)
LINES_GAP_OVER_TITLE = (5, 12)  # the title's top to the preview's, past the title's font size
LINE_BOX_SHARE = 1.4            # a line's box height over its font size
ROW_FOOT_ROOM = 6               # px at 100 % the preview's line box keeps above the row's bottom
LINES_JITTER = 2                # the two lines off the row's middle by up to this much
RIGHT_BADGE_SHARE = 0.35
BELL_SHARE = 0.5
HEADERS = ("", "", "search", "title")
SCROLLED_SHARE = 0.5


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


def _wide_title(rng: random.Random, m: Look) -> str:
    """A title of any length: long ones are cut with an ellipsis as drawn."""
    pick = rng.randrange(8)
    if pick == 0:
        return rng.choice(vocab.LONG_GROUP_TITLES)
    if pick == 1:
        return rng.choice(vocab.LATIN_TITLES)
    if pick == 2:
        return rng.choice(vocab.SHORT_TITLES)
    return _session_title(rng)


def _wide_preview(rng: random.Random, unread: int, mute: bool) -> tuple[str, str]:
    """(red mark, preview): empty previews, counts, drafts, mentions, senders' names."""
    pick = rng.randrange(10)
    if pick == 0:
        return "", ""
    if pick == 1 and unread and not mute:
        return "", f"[{unread}条] {rng.choice(vocab.SESSION_COUNTED_PREVIEWS)}"
    preview = rng.choice(vocab.SESSION_PREVIEWS)
    if rng.random() < 0.4:
        preview = f"{vocab.nickname_of(vocab.nickname(rng))}: {preview}"
    mark = rng.choice(vocab.PREVIEW_MARKS) if pick in (2, 3) else ""
    return mark, preview


def _wide_session_row(rng: random.Random, m: Look, width: int, pinned: bool, seed: int,
                      look: SessionLook) -> SessionRow:
    time = vocab.wide_session_time(rng)
    title = _wide_title(rng, m)
    unread = rng.choice((0, 0, 0, 1, 2, 5, 12, 99, 128)) if rng.random() < 0.5 else 0
    mute = rng.random() < 0.2
    mark, preview = _wide_preview(rng, unread, mute)
    letter = title.strip()[0] if rng.random() < LETTER_AVATAR_SHARE else ""
    return SessionRow(title, preview, time, unread=unread, mute=mute, pinned=pinned, seed=seed,
                      letter=letter, mark=mark)


def _grey(level: int) -> RGB:
    return (level, level, level)


def _session_row(rng: random.Random, m: Look, width: int, pinned: bool, seed: int,
                 look: SessionLook) -> SessionRow:
    time = vocab.session_time(rng)
    room = width - m.SESSION_RIGHT_PAD - m.px(look.text_left) - m.text_width(time, m.SESSION_TIME_FONT) - m.px(8)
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
    """How a session list is drawn: its look, its height at that scale, its JPEG
    quality, its rows' sizes and colours."""

    look: Callable[[random.Random], tuple[float, str]]
    height: Callable[[random.Random, float], int]
    jpeg: Callable[[random.Random], int | None]
    rows_look: Callable[[random.Random], SessionLook] = lambda rng: DEFAULT_SESSION_LOOK
    row: Callable[..., SessionRow] = _session_row
    frame: Callable[[random.Random, int], tuple[str, int | None]] = lambda rng, row_h: ("", None)


def _classic_height(rng: random.Random, scale: float) -> int:
    return rng.randint(*WINDOW_HEIGHTS)


def _lossless(rng: random.Random) -> None:
    return None


def wide_session_look(rng: random.Random) -> SessionLook:
    """Row heights, avatar sizes and inks a client's session list may show."""
    row_height = rng.randint(*WIDE_ROW_HEIGHTS)
    avatar = rng.randint(WIDE_AVATAR_SIZES[0], min(WIDE_AVATAR_SIZES[1], row_height - AVATAR_ROW_ROOM))
    background = rng.randint(*SESSION_BACKGROUNDS)
    title_font, preview_font = rng.randint(*TITLE_FONTS), rng.randint(*PREVIEW_FONTS)
    most_gap = int(row_height - preview_font * LINE_BOX_SHARE - ROW_FOOT_ROOM - style.SESSION_TITLE_TOP // 2)
    least_gap = title_font + LINES_GAP_OVER_TITLE[0]
    lines_gap = rng.randint(least_gap, max(least_gap, min(title_font + LINES_GAP_OVER_TITLE[1], most_gap)))
    centred_top = round((row_height - lines_gap - preview_font * LINE_BOX_SHARE) / 2)
    lines_offset = (centred_top - style.SESSION_TITLE_TOP - (row_height - style.SESSION_ROW_HEIGHT) // 2
                    + rng.randint(-LINES_JITTER, LINES_JITTER))
    return SessionLook(row_height=row_height, avatar_size=avatar, background=_grey(background),
                       title_text=_grey(rng.randint(*TITLE_INKS)), preview_text=_grey(rng.randint(*PREVIEW_GREYS)),
                       time_text=_grey(rng.randint(*TIME_GREYS)), mute_text=_grey(rng.randint(*TIME_GREYS)),
                       badge=rng.choice(BADGE_REDS), selected=rng.choice(SELECTED_FILLS),
                       pinned=_grey(background - rng.randint(*PINNED_DARKER)),
                       avatar_left=rng.randint(*AVATAR_LEFTS), text_gap=rng.randint(*TEXT_GAPS),
                       title_font=title_font, preview_font=preview_font, time_font=rng.randint(*TIME_FONTS),
                       lines_gap=lines_gap, lines_offset=lines_offset,
                       badge_place="right" if rng.random() < RIGHT_BADGE_SHARE else "avatar",
                       mute_mark="icon" if rng.random() < BELL_SHARE else "text")


def wide_frame(rng: random.Random, row_h: int) -> tuple[str, int | None]:
    """(what stands above the rows, how far the view is scrolled or None)."""
    header = rng.choice(HEADERS)
    return header, (rng.randrange(row_h) if rng.random() < SCROLLED_SHARE else None)


CLASSIC_SESSIONS = SessionProfile(random_look, _classic_height, _lossless)
WIDE_SESSIONS = SessionProfile(wide_look, wide_window_height, jpeg_quality, wide_session_look,
                               _wide_session_row, wide_frame)


def random_session_list(rng: random.Random, key: str,
                        profile: SessionProfile = CLASSIC_SESSIONS) -> SessionListScene:
    scale, face = profile.look(rng)
    m = Look(scale, face)
    width = int(rng.randint(*SESSION_WIDTH_AT_100) * scale)
    height = profile.height(rng, scale)
    look = profile.rows_look(rng)
    row_h = m.px(look.row_height)
    header, scroll = profile.frame(rng, row_h)
    rows: list[SessionRow | StickyFold] = []
    used = header_height(header, m)
    room = height + (row_h + (scroll or 0) if scroll is not None else 0)
    if rng.random() < 0.3:
        rows.append(StickyFold(rng.randint(1, 5)))
        used += m.STICKY_ROW_HEIGHT
    pinned = rng.randint(0, 2)
    selected = rng.randrange(-3, 8)        # no selected row when negative or past the end
    while used + row_h <= room:
        i = len(rows)
        row = profile.row(rng, m, width, pinned=i < pinned, seed=rng.randrange(10_000), look=look)
        rows.append(dataclasses.replace(row, selected=i == selected))
        used += row_h
    return SessionListScene(rows=tuple(rows), key=key, width=width, height=height, scale=scale, font=face,
                            jpeg_quality=profile.jpeg(rng), look=look, header=header, scroll=scroll)
