"""Random chats: group or one-to-one, messages of every kind, avatars
varied, seen whole or scrolled with items cut at the view's edges."""
from __future__ import annotations

import dataclasses
import random
from dataclasses import dataclass

from . import vocabulary as vocab
from .chat import entry_block, page_height
from .look import Look
from .model import (AvatarLook, ChatScene, Entry, File, Notice, Picture, Quote, Text, Time, Video,
                    Voice)
from .random_looks import WINDOW_HEIGHTS, random_look
from .style import THEMES

CHAT_WIDTHS = (560, 1000)
GROUP_SHARE = 0.6             # of the chats
AVATARS_SHARE = 0.8
RECEIVED_SHARE = 0.55
SAME_SPEAKER_SHARE = 0.5      # a received message from the previous speaker again
SCROLLED_SHARE = 0.6          # chats longer than the window, seen scrolled
PAGE_OVER_VIEW = (1.0, 1.8)   # page height over view height, when scrolled
AVATAR_SIZES = (30, 38)       # px at 100 %; the client's own: 34 px, 14 px from the edge, 10 px to the bubble
AVATAR_MARGINS = (10, 18)
AVATAR_GAPS = (8, 12)
AVATAR_TOPS = (0, 3)
AVATAR_PICTURE_SHARE = 0.35
PICTURE_SIDES = (90, 240)

# Kinds of entry a chat draws, with their weights.
ENTRY_WEIGHTS = {
    "text": 28, "paragraph": 8, "one_char_run": 6, "short": 6, "mention": 5, "quote": 6,
    "quote_picture": 4, "file": 6, "voice": 6, "voice_transcript": 4, "picture": 6, "video": 4,
    "time": 6, "notice": 3,
}


@dataclass(frozen=True)
class Cast:
    """Who speaks in a chat: the members' nickname rows (None in a private
    chat: no nickname rows), the other party's name, the user's own name."""

    senders: tuple[str, ...] | None
    contact: str
    own: str

    @property
    def names(self) -> list[str]:
        if self.senders is None:
            return [self.contact]
        return [vocab.nickname_of(s) for s in self.senders]


def _cast(rng: random.Random, group: bool) -> Cast:
    own = rng.choice(vocab.OWN_NAMES)
    if not group:
        return Cast(None, vocab.nickname_of(vocab.nickname(rng)), own)
    count = rng.randint(3, 6)
    nicks: list[str] = []
    while len(nicks) < count:
        nick = vocab.nickname(rng)
        if nick not in nicks and nick not in vocab.OWN_NAMES:
            nicks.append(nick)
    senders = tuple(vocab.sender_row(n, vocab.company_suffix(rng)) for n in nicks)
    return Cast(senders, nicks[0], own)


def _avatar_look(rng: random.Random) -> AvatarLook:
    palette = tuple(tuple(rng.randint(60, 215) for _ in range(3)) for _ in range(4))
    return AvatarLook(size=rng.randint(*AVATAR_SIZES), margin=rng.randint(*AVATAR_MARGINS),
                      gap=rng.randint(*AVATAR_GAPS), top=rng.randint(*AVATAR_TOPS),
                      picture=rng.random() < AVATAR_PICTURE_SHARE, colours=palette,
                      seed=rng.randrange(1000))


class _Speaker:
    """Picks who sends each message: the previous speaker again, often."""

    def __init__(self, rng: random.Random, cast: Cast) -> None:
        self.rng = rng
        self.cast = cast
        self.last: str | None = None

    def side(self) -> str:
        return "left" if self.rng.random() < RECEIVED_SHARE else "right"

    def sender(self, side: str) -> str | None:
        if side == "right" or self.cast.senders is None:
            return None
        if self.last is None or self.rng.random() >= SAME_SPEAKER_SHARE:
            self.last = self.rng.choice(self.cast.senders)
        return self.last

    def other_sender(self) -> str | None:
        """A sender unlike the previous one (runs of replies from several people)."""
        if self.cast.senders is None:
            return None
        choices = [s for s in self.cast.senders if s != self.last] or list(self.cast.senders)
        self.last = self.rng.choice(choices)
        return self.last

    def quoted_author(self, side: str) -> str:
        """Whom a quote names: the user when a received message quotes, else a member."""
        if side == "left" and self.rng.random() < 0.6:
            return self.cast.own
        return self.rng.choice(self.cast.names)


def _message(rng: random.Random, kind: str, speaker: _Speaker) -> list[Entry]:
    side = speaker.side()
    if kind == "one_char_run":
        out: list[Entry] = []
        for _ in range(rng.randint(3, 6)):
            run_side = "left" if speaker.cast.senders is not None or rng.random() < 0.6 else "right"
            sender = speaker.other_sender() if run_side == "left" else None
            out.append(Text(run_side, rng.choice(vocab.ONE_CHAR_REPLIES), sender=sender))
        return out
    sender = speaker.sender(side)
    if kind == "text":
        return [Text(side, vocab.sentence(rng), sender=sender)]
    if kind == "paragraph":
        return [Text(side, vocab.paragraph(rng), sender=sender)]
    if kind == "short":
        return [Text(side, rng.choice(vocab.SHORT_REPLIES + vocab.ONE_CHAR_REPLIES), sender=sender)]
    if kind == "mention":
        return [Text(side, vocab.mention(rng, speaker.cast.names), sender=sender)]
    if kind in ("quote", "quote_picture"):
        picture = kind == "quote_picture"
        reply = rng.choice((vocab.sentence(rng), rng.choice(vocab.SHORT_REPLIES), rng.choice(vocab.ONE_CHAR_REPLIES)))
        return [Quote(side, reply, quoted_author=speaker.quoted_author(side),
                      quoted_text="图片" if picture else vocab.sentence(rng), sender=sender,
                      quoted_picture=picture, picture_seed=rng.randrange(10_000))]
    if kind == "file":
        return [File(side, vocab.file_name(rng), vocab.file_size(rng), sender=sender)]
    if kind in ("voice", "voice_transcript"):
        transcript = vocab.sentence(rng) if kind == "voice_transcript" else None
        return [Voice(side, rng.randint(1, 60), sender=sender, transcript=transcript)]
    if kind == "picture":
        return [Picture(side, rng.randint(*PICTURE_SIDES), rng.randint(*PICTURE_SIDES),
                        seed=rng.randrange(10_000), sender=sender)]
    if kind == "video":
        return [Video(side, vocab.video_duration(rng), rng.randint(*PICTURE_SIDES),
                      rng.randint(*PICTURE_SIDES), seed=rng.randrange(10_000), sender=sender)]
    raise ValueError(f"unknown entry kind {kind!r}")


def _centre_row(rng: random.Random, kind: str, cast: Cast) -> Entry:
    if kind == "time":
        return Time(vocab.chat_time(rng))
    who = rng.choice(cast.names)
    if cast.senders is None:
        return Notice(rng.choice((f"{who} 撤回了一条消息", "你撤回了一条消息")))
    return Notice(rng.choice((f"{who} 撤回了一条消息", f"{who} 邀请 {rng.choice(cast.names)} 加入了群聊",
                              f"{who} 修改群名为“{rng.choice(vocab.GROUP_TITLES)}”", "你撤回了一条消息")))


def _fits(entry: Entry, width: int, m: Look) -> bool:
    """Whether the entry can be drawn at this size (a file name of at most two lines)."""
    try:
        entry_block(entry, width, m)
    except ValueError:
        return False
    return True


def _next_entries(rng: random.Random, speaker: _Speaker, entries: list[Entry], width: int,
                  m: Look) -> list[Entry]:
    kinds, weights = zip(*ENTRY_WEIGHTS.items())
    while True:
        kind = rng.choices(kinds, weights)[0]
        if kind in ("time", "notice"):
            if entries and isinstance(entries[-1], (Time, Notice)):
                continue
            return [_centre_row(rng, kind, speaker.cast)]
        new = _message(rng, kind, speaker)
        if all(_fits(e, width, m) for e in new):
            return new


def random_chat(rng: random.Random, key: str) -> ChatScene:
    scale, face = random_look(rng)
    width, height = rng.randint(*CHAT_WIDTHS), rng.randint(*WINDOW_HEIGHTS)
    group = rng.random() < GROUP_SHARE
    cast = _cast(rng, group)
    look = Look(scale, face)
    scene = ChatScene(entries=(), key=key, width=width, theme=rng.choice(THEMES), scale=scale, font=face,
                      avatars=rng.random() < AVATARS_SHARE, avatar_look=_avatar_look(rng))
    scrolled = rng.random() < SCROLLED_SHARE
    target = height * (rng.uniform(*PAGE_OVER_VIEW) if scrolled else rng.uniform(0.6, 0.98))
    speaker = _Speaker(rng, cast)
    entries: list[Entry] = [Time(vocab.chat_time(rng))] if rng.random() < 0.6 else []
    while True:
        more = _next_entries(rng, speaker, entries, width, look)
        trial = dataclasses.replace(scene, entries=(*entries, *more))
        if entries and page_height(trial) > target:
            break
        entries.extend(more)
    scene = dataclasses.replace(scene, entries=tuple(entries))
    page = page_height(scene)
    if page <= height:
        return dataclasses.replace(scene, height=height, anchor=rng.choice(("top", "bottom")))
    scroll = page - height if rng.random() < 0.3 else rng.randint(0, page - height)
    return dataclasses.replace(scene, height=height, scroll=scroll)
