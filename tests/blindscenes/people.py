"""Who is in a chat: the members with their nickname rows, the user,
and the avatar tile each of them keeps for the whole scene."""
from __future__ import annotations

import random
from dataclasses import dataclass

import numpy as np
from PIL import Image

from . import fonts, vocab_people
from .look import ChatLook
from .pictures import letter_colour, picture_tile
from .text import ink_of

GROUP_MEMBERS = (3, 6)
NO_SUFFIX_SHARE = 0.25
GLUED_SUFFIX_SHARE = 0.15
WECHAT_SUFFIX = "微信"
LETTER_SHARE_OF_TILE = 0.5


@dataclass(frozen=True)
class Member:
    key: str
    nick: str
    nick_text: str     # what is drawn in the nickname grey, with the blank before a spaced suffix
    suffix_text: str   # "@ 微信", "@远景科技", … drawn in the accent, or ""
    accent: tuple

    @property
    def row_text(self) -> str:
        return self.nick_text + self.suffix_text


@dataclass(frozen=True)
class Speaker:
    side: str            # "left" (received) or "right" (own)
    member: Member

    @property
    def key(self) -> str:
        return "right" if self.side == "right" else f"left:{self.member.key}"


def _clean_nick(family: str, rng: random.Random, taken: set[str]) -> str:
    while True:
        nick = fonts.clean(family, vocab_people.nickname(rng))
        if len(nick) >= vocab_people.MIN_NICK and nick not in taken:
            return nick


def _member(key: str, nick: str, look: ChatLook, rng: random.Random) -> Member:
    draw = rng.random()
    if draw < NO_SUFFIX_SHARE:
        return Member(key, nick, nick, "", look.nick_ink)
    external = rng.random() < 0.5
    org = WECHAT_SUFFIX if external else rng.choice(vocab_people.COMPANIES)
    accent = look.wechat_accent if external else look.company_accent
    if draw < NO_SUFFIX_SHARE + GLUED_SUFFIX_SHARE:
        return Member(key, nick, nick, f"@{org}", accent)
    return Member(key, nick, nick + " ", f"@ {org}", accent)


def cast(look: ChatLook, rng: random.Random, group: bool) -> tuple[list[Member], Member]:
    """The other members of the chat and the user."""
    taken: set[str] = set()
    count = rng.randint(*GROUP_MEMBERS) if group else 1
    members = []
    for index in range(count):
        nick = _clean_nick(look.family, rng, taken)
        taken.add(nick)
        members.append(_member(f"m{index}", nick, look, rng))
    own_nick = _clean_nick(look.family, rng, taken)
    return members, Member("own", own_nick, own_nick, "", look.nick_ink)


def tile_image(family: str, size: int, letter: bool, name: str, seed: int) -> Image.Image:
    """An avatar tile: a colour with the name's first character in white, or a picture."""
    rng = np.random.default_rng(seed)
    if not letter:
        return picture_tile(size, rng)
    tile = Image.new("RGB", (size, size), letter_colour(rng))
    ink = ink_of(fonts.font(family, max(1, round(size * LETTER_SHARE_OF_TILE))), name[0].upper())
    if ink.mask is not None:
        w, h = ink.mask.size
        left, top = (size - w) // 2, (size - h) // 2
        tile.paste((255, 255, 255), (left, top, left + w, top + h), ink.mask)
    return tile


def avatar_tile(look: ChatLook, member: Member, seed: int) -> Image.Image:
    return tile_image(look.family, look.px(look.avatar), look.letter_tiles, member.nick, seed)
