"""Seeded random scenes: chats and session lists drawn from parameters.

`generate_scene(seed)` always gives the same scene for the same seed.  A
scene draws its look at random — display scale 100 % to 175 %, the font
(WenQuanYi Micro Hei or Noto Sans CJK SC), the window's size, the avatars'
size, offset, colour and kind, the own bubble's colour — and its content:
group or one-to-one chats with messages of every kind, or session lists.
A chat longer than its window is seen scrolled, its items cut at the
view's top and bottom edges; the truth keeps what a reader sees (see
`viewport`).

Two seed sets serve the analyser's tuning and its check: `gen-tune` is
studied scene by scene, `gen-check` read by its totals only, to see that a
mend holds on scenes it was not made on.
"""
from __future__ import annotations

import dataclasses
import random
from dataclasses import dataclass

from . import fonts, vocabulary as vocab
from .chat import entry_block, page_height
from .look import Look
from .model import (AvatarLook, ChatScene, Entry, File, Notice, Picture, Quote, Scene, SessionListScene,
                    SessionRow, StickyFold, Text, Time, Video, Voice)
from .style import THEMES

SCALES = (1.0, 1.25, 1.5, 1.75)
CHAT_WIDTHS = (560, 1000)
CHAT_HEIGHTS = (600, 1100)
SESSION_LIST_SHARE = 0.17
GROUP_SHARE = 0.6             # of the chats
AVATARS_SHARE = 0.8
RECEIVED_SHARE = 0.55
SAME_SPEAKER_SHARE = 0.5      # a received message from the previous speaker again
SCROLLED_SHARE = 0.6          # chats longer than the window, seen scrolled
PAGE_OVER_VIEW = (1.0, 1.8)   # page height over view height, when scrolled
SESSION_WIDTH_AT_100 = (230, 300)
LETTER_AVATAR_SHARE = 0.4
AVATAR_SIZES = (30, 38)        # px at 100 %; the client's own: 34 px, 14 px from the edge, 10 px to the bubble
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

SEED_SETS: dict[str, range] = {
    "gen-tune": range(1000, 1120),
    "gen-check": range(5000, 5120),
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


def set_names() -> tuple[str, ...]:
    return tuple(SEED_SETS)


def set_seeds(name: str) -> range:
    try:
        return SEED_SETS[name]
    except KeyError:
        raise KeyError(f"no scene set {name!r}; known: {', '.join(SEED_SETS)}") from None


def scene_key(seed: int) -> str:
    return f"gen-{seed}"


def _is_session_list(rng: random.Random) -> bool:
    return rng.random() < SESSION_LIST_SHARE


def is_session_list_seed(seed: int) -> bool:
    """Whether the scene of `seed` is a session list (without drawing the rest)."""
    return _is_session_list(random.Random(seed))


def generate_scene(seed: int) -> Scene:
    """The scene of `seed`: a chat or a session list, its look and content drawn at random."""
    rng = random.Random(seed)
    if _is_session_list(rng):
        return _session_list(rng, scene_key(seed))
    return _chat(rng, scene_key(seed))


def generate_set(name: str) -> list[tuple[int, Scene]]:
    return [(seed, generate_scene(seed)) for seed in set_seeds(name)]


# --- chats --------------------------------------------------------------------------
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


def _chat(rng: random.Random, key: str) -> ChatScene:
    scale = rng.choice(SCALES)
    face = rng.choice(fonts.FACE_NAMES)
    width, height = rng.randint(*CHAT_WIDTHS), rng.randint(*CHAT_HEIGHTS)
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


# --- session lists --------------------------------------------------------------------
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


def _session_list(rng: random.Random, key: str) -> SessionListScene:
    scale = rng.choice(SCALES)
    face = rng.choice(fonts.FACE_NAMES)
    m = Look(scale, face)
    width = int(rng.randint(*SESSION_WIDTH_AT_100) * scale)
    height = rng.randint(*CHAT_HEIGHTS)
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
    return SessionListScene(rows=tuple(rows), key=key, width=width, height=height, scale=scale, font=face)
