"""What a chat says, entry by entry: the mix of content kinds and who speaks."""
from __future__ import annotations

import random
from dataclasses import dataclass
from typing import Iterator

from .people import Member, Speaker

MIX = (("text", 28), ("paragraph", 8), ("short_run", 6), ("short", 6), ("mention", 5), ("quote", 6),
       ("quote_picture", 4), ("file", 6), ("voice", 6), ("voice_text", 4), ("picture", 6), ("caption", 2),
       ("sticker", 2), ("video", 4), ("picture_run", 2), ("time", 6), ("notice", 3))
CENTRED = ("time", "notice")
STARTS_WITH_TIME = 0.6
RECEIVED_SHARE = 0.55
SAME_SPEAKER_AGAIN = 0.5
SHORT_RUN = (3, 6)
PICTURE_RUN = (2, 3)
PARAGRAPH_SPLIT_SHARE = 0.3
PARAGRAPH_BUBBLES = (2, 3)


@dataclass(frozen=True)
class Say:
    kind: str
    speaker: Speaker | None = None


class Script:
    def __init__(self, rng: random.Random, members: list[Member], own: Member):
        self.rng = rng
        self.members = members
        self.own = Speaker("right", own)
        self.last: Speaker | None = None

    def _received(self) -> Speaker:
        return Speaker("left", self.rng.choice(self.members))

    def next_speaker(self) -> Speaker:
        if self.last is not None and self.rng.random() < SAME_SPEAKER_AGAIN:
            return self.last
        return self._received() if self.rng.random() < RECEIVED_SHARE else self.own

    def _another_speaker(self) -> Speaker:
        """Someone other than the last speaker (a run of replies from several people)."""
        everyone = [Speaker("left", m) for m in self.members] + [self.own]
        others = [s for s in everyone if self.last is None or s.key != self.last.key]
        return self.rng.choice(others)

    def _spoken(self, kind: str, speaker: Speaker) -> Say:
        self.last = speaker
        return Say(kind, speaker)

    def _expand(self, kind: str) -> Iterator[Say]:
        rng = self.rng
        if kind in CENTRED:
            yield Say(kind)
        elif kind == "short_run":
            for _ in range(rng.randint(*SHORT_RUN)):
                yield self._spoken("short", self._another_speaker())
        elif kind == "picture_run":
            speaker = self.next_speaker()
            for _ in range(rng.randint(*PICTURE_RUN)):
                yield self._spoken("picture", speaker)
        elif kind == "paragraph" and rng.random() < PARAGRAPH_SPLIT_SHARE:
            speaker = self.next_speaker()
            for _ in range(rng.randint(*PARAGRAPH_BUBBLES)):
                yield self._spoken("text", speaker)
        else:
            yield self._spoken(kind, self.next_speaker())

    def __iter__(self) -> Iterator[Say]:
        previous = None
        if self.rng.random() < STARTS_WITH_TIME:
            previous = "time"
            yield Say("time")
        kinds = [k for k, _ in MIX]
        weights = [w for _, w in MIX]
        while True:
            kind = self.rng.choices(kinds, weights)[0]
            if kind in CENTRED and previous in CENTRED and not (previous == "time" and kind == "notice"):
                continue
            for say in self._expand(kind):
                previous = say.kind
                yield say
