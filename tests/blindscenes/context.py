"""What everything in a chat scene draws from: its look, its random draws,
its members and their avatar tiles."""
from __future__ import annotations

import random

from PIL import Image

from . import fonts
from .look import ChatLook
from .people import Member, avatar_tile, cast
from .vocab_people import GROUP_NAMES


class ChatContext:
    def __init__(self, look: ChatLook, rng: random.Random, group: bool):
        self.look = look
        self.rng = rng
        self.group = group
        self.members, self.own = cast(look, rng, group)
        self.group_title = rng.choice(GROUP_NAMES)
        self._tiles: dict[str, Image.Image] = {}

    def seed(self) -> int:
        """A seed for pixel content drawn later (pictures are made when painted)."""
        return self.rng.getrandbits(32)

    def clean(self, text: str) -> str:
        return fonts.clean(self.look.family, text)

    def tile(self, member: Member) -> Image.Image:
        if member.key not in self._tiles:
            self._tiles[member.key] = avatar_tile(self.look, member, self.seed())
        return self._tiles[member.key]

    def names(self) -> list[str]:
        return [m.nick for m in self.members]
