"""The look of one chat scene: its palette and every size, drawn per scene
from the client's ranges and scaled to the display scale."""
from __future__ import annotations

import random
from dataclasses import dataclass

from . import fonts
from .plan import Plan

GREEN_FILLS = ((149, 236, 105), (158, 234, 106), (137, 222, 98), (169, 234, 122))
GREEN_SPREAD = 6
BLUE_FILLS = ((204, 228, 255), (198, 222, 252), (210, 230, 250))
BLUE_SPREAD = 5
WECHAT_ACCENT = (43, 173, 80)
COMPANY_ACCENT = (214, 120, 40)
ACCENT_SPREAD = 8
ACCENT_IN_GREY_SHARE = 0.25
TIME_PILL_SHARE = 0.3
NOTICE_PILL_SHARE = 0.3
CARD_BORDER_SHARE = 0.4
REPEAT_NICK_SHARE = 0.3
AVATAR_DROP_SHARE = 0.3
LETTER_TILE_SHARE = 0.5
USUAL_GAP = 20
USUAL_GAP_SHARE = 0.4
MAX_TEXT_SHARE_OF_WIDTH = 0.6
MAX_TEXT_WIDTH = 440
NOTICE_SHARE_OF_WIDTH = 0.72


def grey(value: int) -> tuple[int, int, int]:
    return (value, value, value)


def _clamp(value: int) -> int:
    return max(0, min(255, value))


def vary(colour, spread: int, rng: random.Random):
    return tuple(_clamp(c + rng.randint(-spread, spread)) for c in colour)


def paler(colour, share_of_white: float):
    return tuple(round(c + (255 - c) * share_of_white) for c in colour)


def darker(colour, amount: int):
    return tuple(_clamp(c - amount) for c in colour)


class Scaled:
    """Sizes given at 100 % drawn at the scene's display scale."""

    scale: float
    family: str

    def px(self, value: float) -> int:
        return round(value * self.scale)

    def font(self, size_at_100: float):
        return fonts.font(self.family, max(1, self.px(size_at_100)))


@dataclass
class ChatLook(Scaled):
    scale: float
    width: int
    height: int
    family: str
    # palette
    background: tuple
    received_fill: tuple
    own_fill: tuple
    body_ink: tuple
    nick_ink: tuple
    time_ink: tuple
    small_ink: tuple
    quote_bar: tuple
    quote_ink: tuple
    quote_darken: int
    quote_own_paleness: float
    wechat_accent: tuple
    company_accent: tuple
    card_fill: tuple
    card_border: tuple | None
    time_pill: tuple | None
    notice_pill: tuple | None
    # sizes at 100 % (scaled through px)
    list_pad_top: int
    list_pad_bottom: int
    avatars: bool
    avatar: int
    avatar_margin: int
    avatar_gap: int
    avatar_drop: int
    avatar_radius: int
    letter_tiles: bool
    edge: int
    gap_other: int
    gap_same: int
    tail_w: int
    tail_h: int
    tail_top: int
    nick_size: int
    nick_gap: int
    repeat_nick: bool
    body_size: int
    line_ratio: float
    pad_x: int
    pad_y: int
    bubble_radius: int
    min_bubble: int
    quote_inset: int
    quote_bar_gap: int
    quote_below: int
    quote_pad_x: int
    quote_pad_y: int
    time_size: int
    notice_size: int
    card_pad: int
    icon_w: int
    icon_h: int
    card_radius: int
    picture_radius: int

    def line_height(self, size_at_100: float) -> int:
        return round(self.px(size_at_100) * self.line_ratio)

    @property
    def column_left(self) -> int:
        if self.avatars:
            return self.px(self.avatar_margin + self.avatar + self.avatar_gap)
        return self.px(self.edge)

    @property
    def column_right(self) -> int:
        return self.width - self.column_left

    @property
    def max_text_width(self) -> int:
        widest = min(MAX_TEXT_SHARE_OF_WIDTH * self.width, self.px(MAX_TEXT_WIDTH))
        return round(widest) - 2 * self.px(self.pad_x)

    @property
    def max_notice_width(self) -> int:
        return round(NOTICE_SHARE_OF_WIDTH * self.width)


def _own_fill(palette: str, rng: random.Random):
    if palette == "green":
        return vary(rng.choice(GREEN_FILLS), GREEN_SPREAD, rng)
    return vary(rng.choice(BLUE_FILLS), BLUE_SPREAD, rng)


def _near_black(rng: random.Random):
    base = rng.randint(3, 47)
    return tuple(base + rng.randint(-3, 3) for _ in range(3))


def _accent(colour, nick_ink, rng: random.Random):
    return nick_ink if rng.random() < ACCENT_IN_GREY_SHARE else vary(colour, ACCENT_SPREAD, rng)


def chat_look(plan: Plan, rng: random.Random) -> ChatLook:
    base = rng.randint(230, 244)
    background = tuple(base + rng.randint(0, 1) for _ in range(3))
    nick = rng.randint(120, 200)
    time = nick if 140 <= nick <= 185 and rng.random() < 0.3 else rng.randint(140, 185)
    nick_ink = grey(nick)
    pill = darker(background, rng.randint(8, 14))
    return ChatLook(
        scale=plan.scale, width=plan.width, height=plan.height, family=plan.family,
        background=background,
        received_fill=grey(rng.randint(248, 255)),
        own_fill=_own_fill(plan.palette, rng),
        body_ink=_near_black(rng),
        nick_ink=nick_ink,
        time_ink=grey(time),
        small_ink=grey(rng.randint(140, 175)),
        quote_bar=grey(rng.randint(185, 215)),
        quote_ink=grey(rng.randint(100, 140)),
        quote_darken=rng.randint(6, 14),
        quote_own_paleness=rng.uniform(0.35, 0.6),
        wechat_accent=_accent(WECHAT_ACCENT, nick_ink, rng),
        company_accent=_accent(COMPANY_ACCENT, nick_ink, rng),
        card_fill=grey(rng.randint(250, 255)),
        card_border=grey(rng.randint(222, 234)) if rng.random() < CARD_BORDER_SHARE else None,
        time_pill=pill if rng.random() < TIME_PILL_SHARE else None,
        notice_pill=pill if rng.random() < NOTICE_PILL_SHARE else None,
        list_pad_top=rng.randint(12, 20),
        list_pad_bottom=rng.randint(12, 20),
        avatars=plan.avatars,
        avatar=rng.randint(16, 48),
        avatar_margin=rng.randint(6, 20),
        avatar_gap=rng.randint(4, 12),
        avatar_drop=rng.randint(0, 3) if rng.random() < AVATAR_DROP_SHARE else 0,
        avatar_radius=rng.randint(0, 4),
        letter_tiles=rng.random() < LETTER_TILE_SHARE,
        edge=rng.randint(16, 24),
        gap_other=USUAL_GAP if rng.random() < USUAL_GAP_SHARE else rng.randint(14, 24),
        gap_same=rng.randint(7, 14),
        tail_w=rng.randint(5, 6),
        tail_h=rng.randint(8, 10),
        tail_top=rng.randint(10, 14),
        nick_size=rng.randint(11, 13),
        nick_gap=rng.randint(2, 8),
        repeat_nick=rng.random() < REPEAT_NICK_SHARE,
        body_size=rng.randint(13, 15),
        line_ratio=rng.uniform(1.35, 1.5),
        pad_x=rng.randint(9, 12),
        pad_y=rng.randint(7, 10),
        bubble_radius=rng.randint(3, 6),
        min_bubble=rng.randint(30, 36),
        quote_inset=rng.randint(3, 5),
        quote_bar_gap=rng.randint(6, 10),
        quote_below=rng.randint(6, 10),
        quote_pad_x=rng.randint(5, 8),
        quote_pad_y=rng.randint(5, 7),
        time_size=rng.randint(11, 13),
        notice_size=rng.randint(11, 13),
        card_pad=rng.randint(10, 14),
        icon_w=rng.randint(34, 42),
        icon_h=rng.randint(42, 50),
        card_radius=rng.randint(0, 4),
        picture_radius=rng.randint(3, 6),
    )
