"""Random chats: group or one-to-one, messages of every kind, avatars
varied, seen whole or scrolled with items cut at the view's edges.

A `ChatProfile` says how a chat is drawn.  `CLASSIC_CHATS` is the first
draw, kept number for number (tests pin its seeds); `WIDE_CHATS` widens it
to the looks desktops show: scales up to 250 % on windows sized for them,
palettes, the client's shorter gap within a speaker's run, JPEG copies,
avatars of 16-48 px, nicknames of every shape with and without a suffix,
documents, app screenshots, stickers, pictures holding readable lines
(pages of text, tables, chat screens, captioned photos), small and
landscape videos and quotes of several sentences.
"""
from __future__ import annotations

import dataclasses
import random
from dataclasses import dataclass, replace
from typing import Any, Callable, Mapping

from . import vocabulary as vocab
from .bubbles import bubble_max_text_width, quoted_text_lines
from .chat import entry_block, page_height
from .look import Look
from .model import (STICKER_CONTENTS, AvatarLook, ChatScene, Entry, File, Notice, Picture, Quote, Text, Time,
                    Video, Voice)
from .random_looks import (WINDOW_HEIGHTS, is_green, jpeg_quality, random_look, wide_look, wide_palette,
                           wide_shape, wide_spacing, wide_window)
from .style import RGB, THEMES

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

# --- the wide draw ---------------------------------------------------------------
WIDE_ENTRY_WEIGHTS = {**ENTRY_WEIGHTS, "sticker": 2}
WIDE_AVATAR_SIZES = (16, 48)
WIDE_AVATAR_MARGINS = (6, 20)
WIDE_AVATAR_GAPS = (4, 12)
WIDE_AVATAR_PICTURE_SHARE = 0.5
WIDE_AVATAR_ROOM = WIDE_AVATAR_MARGINS[1] + WIDE_AVATAR_SIZES[1] + WIDE_AVATAR_GAPS[1]  # px at 100 %, at most
TERSE_REPLY_SHARE = 0.35      # of the short replies: a terse one instead
LONG_QUOTE_SHARE = 0.45        # of the quoted texts: several sentences, 2 to 4 lines
LONG_QUOTE_LINES = (2, 4)
PICTURE_CONTENT_WEIGHTS = {"photo": 50, "document": 25, "screenshot": 25}
PHOTO_SIDES = (60, 260)
STICKER_SIDES = (60, 120)
# The rarer shapes of a picture, by weight; the first keeps the drawn one.
PICTURE_VARIANT_WEIGHTS = {"as_drawn": 60, "long": 10, "small": 10, "framed": 10, "row": 10}
PICTURE_VARIANT_SALT = 7919      # parts the variant's draw from the picture's content
# Pictures whose content holds readable text, by the content drawn first:
# pages of text or tables, a phone's chat screen, a photo with a caption.
LETTERED_SHARE = 0.4
LETTERED_SALT = 104729           # parts the lettering's draw from the variant's
# Of the pictures left unlettered, those drawn as a flat card of big print.
BIG_PRINT_SHARE = 0.15
BIG_PRINT_SALT = 130363         # parts the card's draw from the lettering's
# Of the pictures left without lettering or big print, those drawn as a
# light sheet of a few lines at the body's size, at a size of their own.
LIGHT_SHEET_SHARE = 0.4
LIGHT_SHEET_SALT = 155893        # parts the sheet's draw from the card's
LIGHT_SHEET_WIDTHS = (100, 260)  # px at 100 %
LIGHT_SHEET_HEIGHTS = (36, 150)
LETTERED_CONTENTS = {"document": ("text_page", "table_page"), "screenshot": ("chat_screen",), "photo": ("meme",)}
LONG_PICTURE_SHORT_SIDES = (50, 90)   # px at 100 %: a panorama's or a long screenshot's short side
LONG_PICTURE_LONG_SIDES = (220, 300)
SMALL_PICTURE_WIDTHS = (48, 120)      # px at 100 %: a thumbnail lower than a small video's
SMALL_PICTURE_HEIGHTS = (36, 55)
VIDEO_ASPECTS = {16 / 9: 4, 4 / 3: 2, 1.0: 1, 3 / 4: 1, 9 / 16: 2}   # width over height: weight
VIDEO_LONG_SIDES = (110, 260)
MIN_MEDIA_SIDE = 64
# The wide draw's video looks (see `_dressed_videos`): shares of its videos.
VIDEO_DRESS_SEED_STEP = 7919
VIDEO_CONTENT_WEIGHTS = {"photo": 70, "document": 15, "screenshot": 15}
VIDEO_BADGE_WEIGHTS = {"pill": 70, "shadow": 30}
VIDEO_EXTREME_SHARE = 0.15
VIDEO_EXTREME_ASPECTS = (2.0, 2.6)   # long side over short side of a very low or narrow frame
VIDEO_LEFT_BADGE_SHARE = 0.1
VIDEO_BADGE_FONT_SHARE = 0.3
VIDEO_BADGE_FONTS = (10, 15)         # px at 100 %
VIDEO_BORDER_SHARE = 0.2
VIDEO_STACK_SHARE = 0.15
# The rest of a video's look, drawn apart from the dress above (see `_video_look`).
VIDEO_LOOK_SALT = 2
VIDEO_MARK_WEIGHTS = {"ring": 55, "white_disc": 15, "outline": 15, "dark_disc": 15}
VIDEO_TONE_SHARE = 0.3               # of the photo frames: a light, dark or flat one instead
VIDEO_TONES = ("light", "dark", "flat")
VIDEO_PLAIN_BADGE_SHARE = 0.25       # of the badges: white text without a pill or strip
VIDEO_PLAIN_BADGES = ("plain", "bare")
VIDEO_LIGHT_CONTENTS = ("document", "screenshot", "light")   # the client's white badge text needs a pill or strip there
VIDEO_FIXED_MARK_SHARE = 0.3         # a mark of its own size, small on a large frame
VIDEO_FIXED_MARK_RADII = (12, 22)    # px at 100 %
VIDEO_MARK_ROOM = 0.4                # the mark's radius at most this share of the frame's shorter side
VIDEO_DURATION_FORM_WEIGHTS = {"m:ss": 60, "mm:ss": 30, "h:mm:ss": 10}
# The client's further video looks, drawn apart from both draws above (see `_other_video_look`).
VIDEO_OTHER_LOOK_SALT = 3
VIDEO_OTHER_LOOK_SHARE = 0.45        # of the videos
VIDEO_OTHER_MARK_SHARE = 0.6         # of those: a mark of the further forms
VIDEO_OTHER_MARK_WEIGHTS = {"hollow": 30, "bare_ring": 25, "dense_disc": 20, "lone_triangle": 25}
VIDEO_BLANK_SHARE = 0.25             # of those: a first frame all but black or white
VIDEO_BLANK_CONTENTS = ("black", "white")
VIDEO_GRADIENT_SHARE = 0.25          # of those: the duration on a tall dark gradient
VIDEO_MARK_SIZE_SHARE = 0.3          # of those: a mark of another size against the frame
VIDEO_MARK_SIZE_SHARES = (0.08, 0.3)  # the mark's radius over the frame's shorter side
VIDEO_MIN_MARK_RADIUS = 8            # px at 100 %
WIDE_TIME_SIZES = (10, 13)     # px at 100 %: a time row's font (the client's own: 12 px)
NOTICE_AFTER_TIME_SHARE = 0.3  # of the wide draw's time rows: a notice right under it
# The wide draw's centred rows in the client's other forms (see `_wide_centre_rows`).
OTHER_NOTICE_SHARE = 0.6       # of the notices: one of the forms below instead of the classic one
NOTICE_FORM_WEIGHTS = {"recall_link": 3, "glued": 3, "long": 2, "red_packet": 2, "new_messages": 1, "private": 2}
GROUP_NOTICE_FORMS = ("glued", "long")   # forms that name members of a group
GLUED_TIME_SHARE = 0.3         # of the time rows: a 12-hour clock glued to its part of the day
TIGHT_CENTRE_SHARE = 0.35      # of the time rows and notices: the client's short gap around the text
TIGHT_CENTRE_PADS = (0, 3)     # px at 100 %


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

    def __init__(self, rng: random.Random, cast: Cast, same_speaker: float = SAME_SPEAKER_SHARE) -> None:
        self.rng = rng
        self.cast = cast
        self.same_speaker = same_speaker
        self.last: str | None = None

    def side(self) -> str:
        return "left" if self.rng.random() < RECEIVED_SHARE else "right"

    def sender(self, side: str) -> str | None:
        if side == "right" or self.cast.senders is None:
            return None
        if self.last is None or self.rng.random() >= self.same_speaker:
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


def _notice(rng: random.Random, cast: Cast) -> Notice:
    who = rng.choice(cast.names)
    if cast.senders is None:
        return Notice(rng.choice((f"{who} 撤回了一条消息", "你撤回了一条消息")))
    return Notice(rng.choice((f"{who} 撤回了一条消息", f"{who} 邀请 {rng.choice(cast.names)} 加入了群聊",
                              f"{who} 修改群名为“{rng.choice(vocab.GROUP_TITLES)}”", "你撤回了一条消息")))


# --- the wide draw's cast, avatars and media ---------------------------------------
def _fitting_sender_row(rng: random.Random, nick: str, width: int, m: Look) -> str:
    """A nickname row for `nick` that fits the view beside the widest avatar room."""
    room = width - m.px(WIDE_AVATAR_ROOM) - m.SIDE_MARGIN
    for _ in range(20):
        row = vocab.wide_sender_row(rng, nick)
        if m.text_width(row, m.NICKNAME_FONT) <= room:
            return row
    return nick


def _wide_cast(rng: random.Random, group: bool, width: int, m: Look) -> Cast:
    own = rng.choice(vocab.OWN_NAMES)
    if not group:
        return Cast(None, vocab.wide_nickname(rng), own)
    count = rng.randint(3, 6)
    nicks: list[str] = []
    while len(nicks) < count:
        nick = vocab.wide_nickname(rng)
        fits = m.text_width(nick, m.NICKNAME_FONT) <= width - m.px(WIDE_AVATAR_ROOM) - m.SIDE_MARGIN
        if fits and nick not in nicks and nick not in vocab.OWN_NAMES:
            nicks.append(nick)
    senders = tuple(_fitting_sender_row(rng, n, width, m) for n in nicks)
    return Cast(senders, vocab.nickname_of(senders[0]), own)


def _wide_avatar_look(rng: random.Random) -> AvatarLook:
    palette = tuple(tuple(rng.randint(60, 215) for _ in range(3)) for _ in range(4))
    return AvatarLook(size=rng.randint(*WIDE_AVATAR_SIZES), margin=rng.randint(*WIDE_AVATAR_MARGINS),
                      gap=rng.randint(*WIDE_AVATAR_GAPS), top=rng.choice((0, rng.randint(*AVATAR_TOPS))),
                      picture=rng.random() < WIDE_AVATAR_PICTURE_SHARE, colours=palette,
                      seed=rng.randrange(1000))


def _long_quoted_text(rng: random.Random, width: int, m: Look) -> str:
    """Sentences run together until the quote block wraps them to 2 to 4 lines."""
    target = rng.randint(*LONG_QUOTE_LINES)
    pool = vocab.SENTENCES + vocab.CLAUSES
    text = rng.choice(pool)
    for _ in range(40):
        lines = len(quoted_text_lines(text, width, m))
        if lines >= target:
            if lines <= LONG_QUOTE_LINES[1]:
                return text
            text = rng.choice(pool)
            continue
        text += rng.choice(("，", "。")) + rng.choice(pool)
    return text


def _picture_size(rng: random.Random, content: str) -> tuple[int, int]:
    """(w, h) at 100 % of a picture showing `content`."""
    if content == "document":
        w = rng.randint(110, 200)
        return w, min(PHOTO_SIDES[1], round(w * rng.uniform(1.3, 1.45)))
    if content == "screenshot":
        if rng.random() < 0.3:
            w = rng.randint(200, 260)
            return w, round(w * rng.uniform(0.56, 0.75))
        w = rng.randint(90, 130)
        return w, min(PHOTO_SIDES[1], round(w * rng.uniform(1.9, 2.2)))
    long_side = rng.randint(*PHOTO_SIDES)
    short_side = max(PHOTO_SIDES[0], round(long_side * rng.uniform(0.5, 1.0)))
    return (long_side, short_side) if rng.random() < 0.5 else (short_side, long_side)


def _picture_variant(picture: Picture) -> list[Entry]:
    """The picture as drawn, or one of the client's rarer shapes: very wide or
    tall, lower than a small video thumbnail, in a thin frame (a light page
    or screen), or the first of two or three pictures sent one after another.
    The variant is drawn from the picture's own seed, so that the rest of the
    chat's draw stays as it was."""
    rng = random.Random(picture.seed * PICTURE_VARIANT_SALT)
    variants, weights = zip(*PICTURE_VARIANT_WEIGHTS.items())
    variant = rng.choices(variants, weights)[0]
    if variant == "long":
        short_side = rng.randint(*LONG_PICTURE_SHORT_SIDES)
        long_side = rng.randint(*LONG_PICTURE_LONG_SIDES)
        w, h = (long_side, short_side) if rng.random() < 0.5 else (short_side, long_side)
        return [dataclasses.replace(picture, w=w, h=h)]
    if variant == "small":
        w = rng.randint(*SMALL_PICTURE_WIDTHS)
        return [dataclasses.replace(picture, w=w, h=rng.randint(*SMALL_PICTURE_HEIGHTS))]
    if variant == "framed" and picture.content in ("document", "screenshot"):
        return [dataclasses.replace(picture, border=True)]
    if variant == "row":
        more = [dataclasses.replace(picture, seed=rng.randrange(10_000), w=rng.randint(*PHOTO_SIDES), h=rng.randint(*PHOTO_SIDES),
                        content="photo") for _ in range(rng.randint(1, 2))]
        return [picture, *more]
    return [picture]


def _lettered(picture: Picture) -> Picture:
    """Now and then the picture's content with readable lines in it (a page
    of text, a table, a chat screen, a caption), drawn from its own seed so
    that the rest of the chat draws as before."""
    rng = random.Random(picture.seed * LETTERED_SALT)
    if rng.random() >= LETTERED_SHARE:
        return _big_printed(picture)
    return dataclasses.replace(picture, content=rng.choice(LETTERED_CONTENTS[picture.content]))


def _big_printed(picture: Picture) -> Picture:
    """Now and then a flat card of a line or two of big print in place of
    the picture's content, drawn from its own seed."""
    if random.Random(picture.seed * BIG_PRINT_SALT).random() >= BIG_PRINT_SHARE:
        return _light_sheeted(picture)
    return dataclasses.replace(picture, content="big_print")


def _light_sheeted(picture: Picture) -> Picture:
    """Now and then a light sheet of a few lines at the body's size in place
    of the picture, at a sheet's size, drawn from its own seed."""
    rng = random.Random(picture.seed * LIGHT_SHEET_SALT)
    if rng.random() >= LIGHT_SHEET_SHARE:
        return picture
    return dataclasses.replace(picture, content="light_sheet", w=rng.randint(*LIGHT_SHEET_WIDTHS),
                               h=rng.randint(*LIGHT_SHEET_HEIGHTS), border=False)


def _video_size(rng: random.Random) -> tuple[int, int]:
    """(w, h) at 100 % of a video thumbnail: landscape 16:9 or 4:3 most, small ones too."""
    aspects, weights = zip(*VIDEO_ASPECTS.items())
    aspect = rng.choices(aspects, weights)[0]
    long_side = rng.randint(*VIDEO_LONG_SIDES)
    if aspect >= 1:
        return long_side, max(MIN_MEDIA_SIDE, round(long_side / aspect))
    return max(MIN_MEDIA_SIDE, round(long_side * aspect)), long_side


def _wide_message(rng: random.Random, kind: str, speaker: _Speaker, width: int, m: Look) -> list[Entry]:
    """The classic draw's messages, with quotes of several sentences, pictures
    of every content, stickers and videos of every shape."""
    if kind in ("short", "one_char_run"):
        return _terse_replies(_message(rng, kind, speaker), random.Random(hash(rng.getstate()[1])))
    if kind not in ("quote", "picture", "sticker", "video"):
        return _message(rng, kind, speaker)
    side = speaker.side()
    sender = speaker.sender(side)
    if kind == "quote":
        reply = rng.choice((vocab.sentence(rng), rng.choice(vocab.SHORT_REPLIES), rng.choice(vocab.ONE_CHAR_REPLIES)))
        quoted = _long_quoted_text(rng, width, m) if rng.random() < LONG_QUOTE_SHARE else vocab.sentence(rng)
        return [Quote(side, reply, quoted_author=speaker.quoted_author(side), quoted_text=quoted,
                      sender=sender)]
    if kind == "picture":
        contents, weights = zip(*PICTURE_CONTENT_WEIGHTS.items())
        content = rng.choices(contents, weights)[0]
        w, h = _picture_size(rng, content)
        pictures = _picture_variant(Picture(side, w, h, seed=rng.randrange(10_000), sender=sender, content=content))
        return [_lettered(pictures[0]), *pictures[1:]]
    if kind == "sticker":
        side_px = rng.randint(*STICKER_SIDES)
        return [Picture(side, side_px, side_px, seed=rng.randrange(10_000), sender=sender, content="sticker")]
    w, h = _video_size(rng)
    video = Video(side, vocab.video_duration(rng), w, h, seed=rng.randrange(10_000), sender=sender)
    return _dressed_videos(video, random.Random(video.seed * VIDEO_DRESS_SEED_STEP + 1))


def _terse_replies(entries: list[Entry], rng: random.Random) -> list[Entry]:
    """Short replies, now and then one of the terse ones people type instead (a
    letter, a digit, marks alone, a bracketed laugh).  The choice has its own
    draw, made from the scene's state without taking a number of it, so the
    rest of the scene draws as before."""
    return [replace(e, text=rng.choice(vocab.TERSE_REPLIES)) if rng.random() < TERSE_REPLY_SHARE else e
            for e in entries]


def _dressed_videos(video: Video, rng: random.Random) -> list[Video]:
    """The video in one of the looks the client draws (a light screen recording,
    a thin border, the duration in another corner, size or badge, a very low
    or narrow frame), now and then with a second one stacked under it.  The
    dress has its own draw, so the rest of the scene draws as before."""
    contents, weights = zip(*VIDEO_CONTENT_WEIGHTS.items())
    badges, badge_weights = zip(*VIDEO_BADGE_WEIGHTS.items())
    w, h = video.w, video.h
    if rng.random() < VIDEO_EXTREME_SHARE:
        long_side = rng.randint(*VIDEO_LONG_SIDES)
        short_side = max(MIN_MEDIA_SIDE, round(long_side / rng.uniform(*VIDEO_EXTREME_ASPECTS)))
        w, h = (long_side, short_side) if rng.random() < 0.5 else (short_side, long_side)
    dressed = replace(video, w=w, h=h, content=rng.choices(contents, weights)[0],
                      badge=rng.choices(badges, badge_weights)[0],
                      badge_corner="left" if rng.random() < VIDEO_LEFT_BADGE_SHARE else "right",
                      badge_font=rng.randint(*VIDEO_BADGE_FONTS) if rng.random() < VIDEO_BADGE_FONT_SHARE else None,
                      border=rng.random() < VIDEO_BORDER_SHARE)
    look_rng = random.Random(video.seed * VIDEO_DRESS_SEED_STEP + VIDEO_LOOK_SALT)
    dressed = _video_look(dressed, look_rng)
    dressed = _other_video_look(dressed, random.Random(video.seed * VIDEO_DRESS_SEED_STEP + VIDEO_OTHER_LOOK_SALT))
    if rng.random() >= VIDEO_STACK_SHARE:
        return [dressed]
    second = replace(dressed, duration=_duration_form(vocab.video_duration(rng), look_rng),
                     seed=rng.randrange(10_000))
    return [dressed, second]


def _video_look(video: Video, rng: random.Random) -> Video:
    """The play mark's style and size, the frame's tone, a badge of bare
    text (on a frame dark enough to show it) and the duration's form, each
    now and then."""
    marks, mark_weights = zip(*VIDEO_MARK_WEIGHTS.items())
    mark = rng.choices(marks, mark_weights)[0]
    content = video.content
    if content == "photo" and rng.random() < VIDEO_TONE_SHARE:
        content = rng.choice(VIDEO_TONES)
    badge = video.badge
    if rng.random() < VIDEO_PLAIN_BADGE_SHARE and content not in VIDEO_LIGHT_CONTENTS:
        badge = rng.choice(VIDEO_PLAIN_BADGES)
    radius = None
    if rng.random() < VIDEO_FIXED_MARK_SHARE:
        radius = min(rng.randint(*VIDEO_FIXED_MARK_RADII), int(min(video.w, video.h) * VIDEO_MARK_ROOM))
    return replace(video, mark=mark, content=content, badge=badge, mark_radius=radius,
                   duration=_duration_form(video.duration, rng))


def _other_video_look(video: Video, rng: random.Random) -> Video:
    """Now and then one of the client's further looks: a hollow, bare or
    dense play mark or a triangle alone, a mark large or small against the
    frame, a first frame all but black or white, the duration on a tall
    dark gradient.  It has a draw of its own, so that the rest of the scene
    draws as before."""
    if rng.random() >= VIDEO_OTHER_LOOK_SHARE:
        return video
    mark, content, badge, radius = video.mark, video.content, video.badge, video.mark_radius
    if rng.random() < VIDEO_OTHER_MARK_SHARE:
        marks, weights = zip(*VIDEO_OTHER_MARK_WEIGHTS.items())
        mark = rng.choices(marks, weights)[0]
    if content in ("photo", "light", "dark", "flat") and rng.random() < VIDEO_BLANK_SHARE:
        content = rng.choice(VIDEO_BLANK_CONTENTS)
    if rng.random() < VIDEO_GRADIENT_SHARE:
        badge = "gradient"
    if content == "white" and badge in VIDEO_PLAIN_BADGES:
        badge = "pill"
    if rng.random() < VIDEO_MARK_SIZE_SHARE:
        share = rng.uniform(*VIDEO_MARK_SIZE_SHARES)
        radius = max(VIDEO_MIN_MARK_RADIUS, round(min(video.w, video.h) * share))
    return replace(video, mark=mark, content=content, badge=badge, mark_radius=radius)


def _duration_form(duration: str, rng: random.Random) -> str:
    """"m:ss" as the client may show it: "0:15", "00:15", or an hour long "1:02:03"."""
    forms, weights = zip(*VIDEO_DURATION_FORM_WEIGHTS.items())
    form = rng.choices(forms, weights)[0]
    minutes, seconds = duration.split(":")
    if form == "mm:ss":
        return f"{int(minutes):02d}:{seconds}"
    if form == "h:mm:ss":
        return f"{rng.randint(1, 2)}:{int(minutes):02d}:{seconds}"
    return duration


# --- profiles ----------------------------------------------------------------------
@dataclass(frozen=True)
class ChatProfile:
    """How a chat is drawn: its look (scale, face), its window at that scale,
    its cast, its dress (the scene's theme, avatars, palette, gaps, JPEG),
    its messages and the weights of the kinds of entry."""

    look: Callable[[random.Random], tuple[float, str]]
    window: Callable[[random.Random, float], tuple[int, int]]
    cast: Callable[[random.Random, bool, int, Look], Cast]
    dress: Callable[[random.Random], dict[str, Any]]
    message: Callable[[random.Random, str, _Speaker, int, Look], list[Entry]]
    weights: Mapping[str, int]
    time_text: Callable[[random.Random], str] = vocab.chat_time
    time_sizes: tuple[int, int] | None = None       # px at 100 %; None: the client's own size
    notice_after_time: float = 0.0                  # share of time rows with a notice right under
    # The centred rows redressed after their draw (their forms and gaps), or kept.
    centre_rows: Callable[[list[Entry], random.Random, Cast], list[Entry]] | None = None
    group_share: float = GROUP_SHARE                # of the chats: group chats
    same_speaker: float = SAME_SPEAKER_SHARE        # a received message from the previous speaker again
    # The drawn scene seen through another scroll of its view, or as drawn.
    view: Callable[[ChatScene, random.Random], ChatScene] | None = None

    def time_size(self, rng: random.Random) -> int | None:
        """The font size of a chat's time rows (drawn once a chat)."""
        return rng.randint(*self.time_sizes) if self.time_sizes is not None else None

    def time_rows(self, rng: random.Random, cast: Cast, size: int | None) -> list[Entry]:
        """A time row, and now and then the notice right under it."""
        rows: list[Entry] = [Time(self.time_text(rng), size=size)]
        if self.notice_after_time > 0 and rng.random() < self.notice_after_time:
            rows.append(_notice(rng, cast))
        return self.dressed(rows, rng, cast)

    def notice(self, rng: random.Random, cast: Cast) -> list[Entry]:
        return self.dressed([_notice(rng, cast)], rng, cast)

    def dressed(self, rows: list[Entry], rng: random.Random, cast: Cast) -> list[Entry]:
        return rows if self.centre_rows is None else self.centre_rows(rows, rng, cast)


def _classic_window(rng: random.Random, scale: float) -> tuple[int, int]:
    return rng.randint(*CHAT_WIDTHS), rng.randint(*WINDOW_HEIGHTS)


def _classic_cast(rng: random.Random, group: bool, width: int, m: Look) -> Cast:
    return _cast(rng, group)


def _classic_dress(rng: random.Random) -> dict[str, Any]:
    return dict(theme=rng.choice(THEMES), avatars=rng.random() < AVATARS_SHARE, avatar_look=_avatar_look(rng))


def _classic_message(rng: random.Random, kind: str, speaker: _Speaker, width: int, m: Look) -> list[Entry]:
    return _message(rng, kind, speaker)


def _wide_dress(rng: random.Random) -> dict[str, Any]:
    palette = wide_palette(rng)
    dress = dict(palette=palette, theme="wechat" if is_green(palette.own_fill("wechat")) else "wecom",
                 avatars=rng.random() < AVATARS_SHARE, avatar_look=_wide_avatar_look(rng),
                 spacing=wide_spacing(rng), jpeg_quality=jpeg_quality(rng))
    return dict(dress, shape=wide_shape(dress["spacing"].seed))


def _own_draw(rng: random.Random, salt: str) -> random.Random:
    """A draw of its own, seeded from where `rng` stands without moving it,
    so that the rest of the scene draws as before."""
    return random.Random(f"{salt}-{hash(rng.getstate()[1])}")


def _other_notice(rng: random.Random, cast: Cast) -> Notice:
    """A notice in one of the client's forms the classic draw lacks: an own
    recall with its "重新编辑" link, names glued to the words or in quotes,
    long ones that wrap, red packets, the new-messages divider, a private
    chat's greetings."""
    forms, weights = zip(*NOTICE_FORM_WEIGHTS.items())
    form = rng.choices(forms, weights)[0]
    if cast.senders is None and form in GROUP_NOTICE_FORMS:
        form = "private"
    if form == "recall_link":
        return Notice(vocab.OWN_RECALL, link=vocab.RECALL_LINK)
    if form == "new_messages":
        return Notice(vocab.NEW_MESSAGES_NOTICE, mark="divider")
    text = vocab.notice_text(rng, form, cast.names)
    return Notice(text, mark="red_packet" if form == "red_packet" else "")


def _wide_centre_rows(rows: list[Entry], rng: random.Random, cast: Cast) -> list[Entry]:
    """The wide draw's time rows and notices: now and then in the client's
    other forms (a clock glued to its part of the day, the notices of
    `_other_notice`) and at the short gap it draws around them."""
    out: list[Entry] = []
    for index, row in enumerate(rows):
        own = _own_draw(rng, f"centre-row-{index}")
        pad = own.randint(*TIGHT_CENTRE_PADS) if own.random() < TIGHT_CENTRE_SHARE else None
        if isinstance(row, Time):
            text = vocab.glued_chat_time(own) if own.random() < GLUED_TIME_SHARE else row.text
            out.append(replace(row, text=text, pad=pad))
        elif isinstance(row, Notice):
            notice = _other_notice(own, cast) if own.random() < OTHER_NOTICE_SHARE else row
            out.append(replace(notice, pad=pad))
        else:
            out.append(row)
    return out


CLASSIC_CHATS = ChatProfile(random_look, _classic_window, _classic_cast, _classic_dress, _classic_message,
                            ENTRY_WEIGHTS)
WIDE_CHATS = ChatProfile(wide_look, wide_window, _wide_cast, _wide_dress, _wide_message, WIDE_ENTRY_WEIGHTS,
                         time_text=vocab.wide_chat_time, time_sizes=WIDE_TIME_SIZES,
                         notice_after_time=NOTICE_AFTER_TIME_SHARE, centre_rows=_wide_centre_rows)


# --- the nickname draw --------------------------------------------------------------
# Group chats as crowded desktops show them: mostly at 100 %, nickname rows
# in a light grey on a near-white background, often saved as JPEG;
# nicknames of Latin letters, digits and CJK run together or long, with
# their suffixes spaced or glued; one member sending several messages in a
# row.  Its own draws (`_own_draw`) restyle the wide draw's scene, so the
# wide draw's sets keep their scenes.
NICKNAME_SCALES = {1.0: 6, 1.25: 2, 1.5: 1, 2.0: 1}
NICKNAME_GROUP_SHARE = 0.9
NICKNAME_SAME_SPEAKER_SHARE = 0.7
PALE_NICKNAME_GREYS = (165, 200)
NEAR_WHITE_BACKGROUNDS = (238, 247)
RECEIVED_OVER_BACKGROUND = 8     # levels at least between a received bubble's white and the background
NICKNAME_JPEG_SHARE = 0.6


def _nickname_look(rng: random.Random) -> tuple[float, str]:
    scale, face = wide_look(rng)
    scales, weights = zip(*NICKNAME_SCALES.items())
    return _own_draw(rng, "nickname-scale").choices(scales, weights)[0], face


def _nickname_cast(rng: random.Random, group: bool, width: int, m: Look) -> Cast:
    own = rng.choice(vocab.OWN_NAMES)
    if not group:
        return Cast(None, vocab.crowded_nickname(rng), own)
    count = rng.randint(3, 6)
    room = width - m.px(WIDE_AVATAR_ROOM) - m.SIDE_MARGIN
    nicks: list[str] = []
    for _ in range(200):
        if len(nicks) >= count:
            break
        nick = vocab.crowded_nickname(rng)
        if m.text_width(nick, m.NICKNAME_FONT) <= room and nick not in nicks and nick not in vocab.OWN_NAMES:
            nicks.append(nick)
    senders = tuple(_fitting_sender_row(rng, n, width, m) for n in nicks)
    return Cast(senders, vocab.nickname_of(senders[0]), own)


def _nickname_dress(rng: random.Random) -> dict[str, Any]:
    dress = _wide_dress(rng)
    own = _own_draw(rng, "pale-nickname-rows")
    received = dress["palette"].received.fill[0]
    base = min(own.randint(*NEAR_WHITE_BACKGROUNDS), received - RECEIVED_OVER_BACKGROUND)
    palette = replace(dress["palette"], background=(base, base, base + own.randint(0, 1)),
                      nickname_text=(own.randint(*PALE_NICKNAME_GREYS),) * 3)
    quality = own.randint(75, 95) if own.random() < NICKNAME_JPEG_SHARE else None
    return dict(dress, palette=palette, jpeg_quality=quality)


NICKNAME_CHATS = replace(WIDE_CHATS, look=_nickname_look, cast=_nickname_cast, dress=_nickname_dress,
                         group_share=NICKNAME_GROUP_SHARE, same_speaker=NICKNAME_SAME_SPEAKER_SHARE)


# --- the members draw ---------------------------------------------------------------
# The nicknames draw's crowded group chats at the wide draw's scales (up to
# 250 %), their nicknames now and then dressed in the symbols members put
# round their names ("♪晴天♪", "★小美", "Lucy~"), which an engine may not
# read.  Its own draws restyle the nicknames draw's cast, so the other draws
# keep their scenes.
MEMBER_SYMBOLS = ("★", "☆", "♪", "♡", "~", "°")
SYMBOL_NICKNAME_SHARE = 0.4


def _symbol_nickname(rng: random.Random, nick: str) -> str:
    symbol = rng.choice(MEMBER_SYMBOLS)
    place = rng.random()
    return f"{symbol}{nick}" if place < 0.35 else f"{nick}{symbol}" if place < 0.7 else f"{symbol}{nick}{symbol}"


def _member_cast(rng: random.Random, group: bool, width: int, m: Look) -> Cast:
    cast = _nickname_cast(rng, group, width, m)
    if cast.senders is None:
        return cast
    own = _own_draw(rng, "member-symbols")
    senders = []
    for row in cast.senders:
        nick = vocab.nickname_of(row)
        dressed = _symbol_nickname(own, nick) if own.random() < SYMBOL_NICKNAME_SHARE else nick
        wider = row.replace(nick, dressed, 1)
        senders.append(wider if m.text_width(wider, m.NICKNAME_FONT) <= width - m.px(WIDE_AVATAR_ROOM) - m.SIDE_MARGIN
                       else row)
    return Cast(tuple(senders), vocab.nickname_of(senders[0]), cast.own)


MEMBER_CHATS = replace(NICKNAME_CHATS, look=wide_look, cast=_member_cast)


# --- the pictures draw -------------------------------------------------------------
# The wide draw with more pictures, now and then in a plainer look or at a
# size by the client's limits that the wide draw's pictures lack (see
# `_plain_picture`).  A profile of its own: the wide draw's scenes stay as
# they are.
PICTURES_ENTRY_WEIGHTS = {**WIDE_ENTRY_WEIGHTS, "picture": 14, "sticker": 6}
PLAIN_PICTURE_SHARE = 0.6
PLAIN_LOOK_WEIGHTS = {"flat": 3, "cutout_sticker": 3, "emoji": 2, "tiny": 2, "panorama": 2, "tall": 2}
CUTOUT_STICKER_SIDES = (60, 140)   # px at 100 %
EMOJI_SIDES = (48, 110)
TINY_PICTURE_SIDES = (40, 80)
PANORAMA_WIDTHS, PANORAMA_HEIGHTS = (240, 300), (40, 60)
TALL_PICTURE_WIDTHS, TALL_PICTURE_HEIGHTS = (40, 70), (240, 300)
CLOSE_NICKNAME_SHARE = 0.5
CLOSE_NICKNAME_GAPS = (0, 2)       # px at 100 %: the client's usual gap is 4 px


def _plain_picture(picture: Picture, rng: random.Random) -> Picture:
    """The picture in one of the looks the wide draw lacks: one flat colour
    or a gradient, a cut-out sticker in a white cut line, a big emoji face,
    a thumbnail of 40-80 px, a panorama or a long screenshot at the size
    limits."""
    looks, weights = zip(*PLAIN_LOOK_WEIGHTS.items())
    look = rng.choices(looks, weights)[0]
    plain = replace(picture, caption="", border=False)
    if look == "flat":
        return replace(plain, content="flat")
    if look in ("cutout_sticker", "emoji"):
        side_px = rng.randint(*(CUTOUT_STICKER_SIDES if look == "cutout_sticker" else EMOJI_SIDES))
        return replace(plain, content=look, w=side_px, h=side_px)
    content = "photo" if picture.content in STICKER_CONTENTS else picture.content
    if content not in ("photo", "document", "screenshot", "flat"):
        content = "photo"
    if look == "tiny":
        return replace(plain, content=content, w=rng.randint(*TINY_PICTURE_SIDES), h=rng.randint(*TINY_PICTURE_SIDES))
    if look == "panorama":
        return replace(plain, content=content, w=rng.randint(*PANORAMA_WIDTHS), h=rng.randint(*PANORAMA_HEIGHTS))
    return replace(plain, content=content, w=rng.randint(*TALL_PICTURE_WIDTHS), h=rng.randint(*TALL_PICTURE_HEIGHTS))


def _restyled_pictures(rng: random.Random, kind: str, speaker: _Speaker, width: int, m: Look, salt: str,
                       restyle: Callable[[Picture, random.Random], Picture], share: float) -> list[Entry]:
    """The wide draw's message; its pictures now and then restyled (a
    `share` of them), in a draw of its own named by `salt`."""
    entries = _wide_message(rng, kind, speaker, width, m)
    if kind not in ("picture", "sticker"):
        return entries
    own = _own_draw(rng, salt)
    return [restyle(e, own) if isinstance(e, Picture) and own.random() < share else e for e in entries]


def _pictures_message(rng: random.Random, kind: str, speaker: _Speaker, width: int, m: Look) -> list[Entry]:
    """The wide draw's message; its pictures now and then in a plain look,
    drawn apart from the scene's own draw."""
    return _restyled_pictures(rng, kind, speaker, width, m, "plain-picture", _plain_picture, PLAIN_PICTURE_SHARE)


def _pictures_dress(rng: random.Random) -> dict[str, Any]:
    """The wide draw's dress, its nickname rows now and then drawn closer
    to the message under them than the client's usual gap (px at 100 %),
    in a draw of its own."""
    dress = _wide_dress(rng)
    own = _own_draw(rng, "nickname-gap")
    if own.random() < CLOSE_NICKNAME_SHARE:
        dress["spacing"] = replace(dress["spacing"], nickname_gap=own.randint(*CLOSE_NICKNAME_GAPS))
    return dress


PICTURE_CHATS = replace(WIDE_CHATS, dress=_pictures_dress, message=_pictures_message, weights=PICTURES_ENTRY_WEIGHTS)



# --- the faint draw ----------------------------------------------------------------
# The wide draw with more pictures, now and then in a look the other draws
# lack: a light picture whose ground stands a level or two off the chat's
# background (a light app's screen, a chart, a white page: see
# `faint_pictures`), a picture smaller than an avatar tile, and pictures
# drawn right under their nickname row, their top reaching into the row's
# line box.  A profile of its own, its choices drawn apart from the scene's
# draw: the wide draw's scenes stay as they are.
FAINT_SHARE = 0.6
FAINT_LOOK_WEIGHTS = {"faint": 5, "under_avatar": 2}
FAINT_WIDTHS, FAINT_HEIGHTS = (90, 260), (70, 260)    # px at 100 %
UNDER_AVATAR_SIDES = (20, 34)                         # px at 100 %: smaller than the client's avatar tile
PICTURE_OVERLAP_SHARE = 0.5
PICTURE_OVERLAPS = (1, 3)                             # px at 100 %


def _faint_picture(picture: Picture, rng: random.Random) -> Picture:
    looks, weights = zip(*FAINT_LOOK_WEIGHTS.items())
    look = rng.choices(looks, weights)[0]
    plain = replace(picture, caption="", border=False, seed=rng.randrange(10_000))
    if look == "faint":
        return replace(plain, content="faint", w=rng.randint(*FAINT_WIDTHS), h=rng.randint(*FAINT_HEIGHTS))
    content = "photo" if picture.content not in ("photo", "flat") else picture.content
    return replace(plain, content=content, w=rng.randint(*UNDER_AVATAR_SIDES), h=rng.randint(*UNDER_AVATAR_SIDES))


def _faint_message(rng: random.Random, kind: str, speaker: _Speaker, width: int, m: Look) -> list[Entry]:
    """The wide draw's message; its pictures now and then faint or smaller
    than an avatar, drawn apart from the scene's own draw."""
    return _restyled_pictures(rng, kind, speaker, width, m, "faint-picture", _faint_picture, FAINT_SHARE)


def _faint_dress(rng: random.Random) -> dict[str, Any]:
    """The pictures draw's dress, its pictures now and then reaching up into
    the line box of the nickname row over them, in a draw of its own."""
    dress = _pictures_dress(rng)
    own = _own_draw(rng, "picture-overlap")
    if own.random() < PICTURE_OVERLAP_SHARE:
        dress["spacing"] = replace(dress["spacing"], nickname_gap=0, picture_overlap=own.randint(*PICTURE_OVERLAPS))
    return dress


FAINT_CHATS = replace(WIDE_CHATS, dress=_faint_dress, message=_faint_message, weights=PICTURES_ENTRY_WEIGHTS)

# --- the videos draw -------------------------------------------------------------
# The wide draw with more videos, now and then in a look the wide draw's
# videos lack (see `_further_video_look`), a time row right under one, and
# short replies that read like a duration ("0:27").  A profile of its own:
# the wide draw's scenes stay as they are.
VIDEOS_ENTRY_WEIGHTS = {**WIDE_ENTRY_WEIGHTS, "video": 14}
VIDEO_CAMERA_SHARE = 0.35          # of the videos: a camera icon before the duration
VIDEO_BAND_SHARE = 0.25            # a light band along the frame's bottom edge
VIDEO_BAND_SHARES = (0.15, 0.35)   # of the frame's height
VIDEO_PORTRAIT_SHARE = 0.2         # a tall portrait frame
VIDEO_PORTRAIT_ASPECTS = (2.2, 2.6)   # height over width
VIDEO_PORTRAIT_HEIGHTS = (180, 280)   # px at 100 %
VIDEO_TIME_AFTER_SHARE = 0.3       # a time row right under the video
DURATION_REPLY_SHARE = 0.25        # of the short replies: a duration-like one


def _further_video_look(video: Video, rng: random.Random) -> Video:
    """The video with a camera icon in its badge, a light band along its
    bottom edge (the badge then in its dark pill) or a tall portrait frame,
    each now and then."""
    if rng.random() < VIDEO_CAMERA_SHARE:
        video = replace(video, badge_icon=True)
    if rng.random() < VIDEO_BAND_SHARE:
        video = replace(video, band=rng.uniform(*VIDEO_BAND_SHARES), badge="pill")
    if rng.random() < VIDEO_PORTRAIT_SHARE:
        h = rng.randint(*VIDEO_PORTRAIT_HEIGHTS)
        video = replace(video, w=max(MIN_MEDIA_SIDE, round(h / rng.uniform(*VIDEO_PORTRAIT_ASPECTS))), h=h)
    return video


def _videos_message(rng: random.Random, kind: str, speaker: _Speaker, width: int, m: Look) -> list[Entry]:
    """The wide draw's message; its videos now and then in a further look or
    followed by a time row, its short replies now and then a duration's
    digits, each drawn apart from the scene's own draw."""
    entries = _wide_message(rng, kind, speaker, width, m)
    own = _own_draw(rng, "further-video")
    if kind == "short" and own.random() < DURATION_REPLY_SHARE:
        return [replace(e, text=vocab.video_duration(own)) if isinstance(e, Text) else e for e in entries]
    if kind != "video":
        return entries
    entries = [_further_video_look(e, own) if isinstance(e, Video) else e for e in entries]
    if own.random() < VIDEO_TIME_AFTER_SHARE:
        entries.append(Time(vocab.wide_chat_time(own)))
    return entries


VIDEO_CHATS = replace(WIDE_CHATS, message=_videos_message, weights=VIDEOS_ENTRY_WEIGHTS)


# --- the lettered draw -------------------------------------------------------------
# The wide draw with more pictures, now and then labelled with a line of big
# print (a product and its price, a poster's title, a sticker's word, a
# photo's date stamp), at a size of its own.  A profile of its own, its
# choices drawn apart from the scene's draw: the wide draw's scenes stay.
LABELLED_SHARE = 0.6
LABELLED_WIDTHS, LABELLED_HEIGHTS = (110, 240), (120, 300)   # px at 100 %
LABELLED_STICKER_SIDES = (90, 150)


def _labelled_picture(picture: Picture, rng: random.Random) -> Picture:
    plain = replace(picture, caption="", border=False, content="labelled", seed=rng.randrange(10_000))
    if rng.random() < 0.25:
        side_px = rng.randint(*LABELLED_STICKER_SIDES)
        return replace(plain, w=side_px, h=round(side_px * rng.uniform(1.1, 1.4)))
    return replace(plain, w=rng.randint(*LABELLED_WIDTHS), h=rng.randint(*LABELLED_HEIGHTS))


def _lettered_message(rng: random.Random, kind: str, speaker: _Speaker, width: int, m: Look) -> list[Entry]:
    """The wide draw's message; its pictures now and then labelled, drawn
    apart from the scene's own draw."""
    return _restyled_pictures(rng, kind, speaker, width, m, "labelled-picture", _labelled_picture, LABELLED_SHARE)


LETTERED_CHATS = replace(WIDE_CHATS, message=_lettered_message, weights=PICTURES_ENTRY_WEIGHTS)


# --- the stickers draw -------------------------------------------------------------
# The wide draw with more pictures, now and then a sticker or card with a
# word: a large flat drawing over a word in big coloured print centred
# along its bottom, on a light ground that is often the chat's background
# or a few levels off it, 3 to 6 avatar sides across.  A profile of its
# own, its choices drawn apart from the scene's draw: the wide draw's
# scenes stay.
WORD_CARD_SHARE = 0.6
WORD_CARD_WIDTHS = (100, 200)       # px at 100 %
WORD_CARD_ASPECTS = (0.75, 1.25)    # width over height


def _card(picture: Picture, rng: random.Random, content: str, widths: tuple[int, int],
          aspects: tuple[float, float]) -> Picture:
    """The picture as a card of `content`, its width and aspect drawn from the ranges."""
    w = rng.randint(*widths)
    return replace(picture, caption="", border=False, content=content, seed=rng.randrange(10_000), w=w,
                   h=round(w / rng.uniform(*aspects)))


def _word_card(picture: Picture, rng: random.Random) -> Picture:
    return _card(picture, rng, "word_card", WORD_CARD_WIDTHS, WORD_CARD_ASPECTS)


def _stickers_message(rng: random.Random, kind: str, speaker: _Speaker, width: int, m: Look) -> list[Entry]:
    """The wide draw's message; its pictures now and then a sticker or card
    with a word, drawn apart from the scene's own draw."""
    return _restyled_pictures(rng, kind, speaker, width, m, "word-card", _word_card, WORD_CARD_SHARE)


STICKER_CHATS = replace(WIDE_CHATS, message=_stickers_message, weights=PICTURES_ENTRY_WEIGHTS)


# --- the big cards draw ------------------------------------------------------------
# The stickers draw with bigger stickers and cards (`big_word_card`): 3 to 6
# avatar sides across, as tall as wide or up to twice as tall, often on the
# background's own ground or a white sheet.  A profile of its own, its
# choices drawn apart from the scene's draw: the other draws' scenes stay.
BIG_CARD_WIDTHS = (110, 240)        # px at 100 %
BIG_CARD_ASPECTS = (0.5, 1.25)      # width over height


def _big_word_card(picture: Picture, rng: random.Random) -> Picture:
    return _card(picture, rng, "big_word_card", BIG_CARD_WIDTHS, BIG_CARD_ASPECTS)


def _big_cards_message(rng: random.Random, kind: str, speaker: _Speaker, width: int, m: Look) -> list[Entry]:
    """The wide draw's message; its pictures now and then a big sticker or
    card with a word, drawn apart from the scene's own draw."""
    return _restyled_pictures(rng, kind, speaker, width, m, "big-word-card", _big_word_card, WORD_CARD_SHARE)


BIG_CARD_CHATS = replace(WIDE_CHATS, message=_big_cards_message, weights=PICTURES_ENTRY_WEIGHTS)


# --- the texts draw ----------------------------------------------------------------
# Chats of text as desktops save them: mostly at 100 %, often JPEG, long
# wrapped messages, and plain messages that hold what a card shows too (an
# amount, a link, a file's name) or marks alone; a profile of its own (its
# draws `_own_draw`), so the wide draw's sets keep their scenes.
TEXTS_SCALES = {1.0: 6, 1.25: 2, 1.5: 1, 2.0: 1}
TEXTS_ENTRY_WEIGHTS = {**WIDE_ENTRY_WEIGHTS, "text": 34, "paragraph": 14}
TEXTS_JPEG_SHARE = 0.6
TEXTS_JPEG_QUALITIES = (75, 92)
CARD_LIKE_SHARE = 0.4            # of the texts and paragraphs: one that holds an amount, a link, a file's name


def _texts_look(rng: random.Random) -> tuple[float, str]:
    scale, face = wide_look(rng)
    scales, weights = zip(*TEXTS_SCALES.items())
    return _own_draw(rng, "texts-scale").choices(scales, weights)[0], face


def _texts_dress(rng: random.Random) -> dict[str, Any]:
    dress = _wide_dress(rng)
    own = _own_draw(rng, "texts-jpeg")
    quality = own.randint(*TEXTS_JPEG_QUALITIES) if own.random() < TEXTS_JPEG_SHARE else None
    return dict(dress, jpeg_quality=quality)


def _texts_message(rng: random.Random, kind: str, speaker: _Speaker, width: int, m: Look) -> list[Entry]:
    """The wide draw's message; its texts and paragraphs now and then holding
    an amount, a link, a file's name or marks alone, drawn apart from the
    scene's own draw."""
    entries = _wide_message(rng, kind, speaker, width, m)
    if kind not in ("text", "paragraph"):
        return entries
    own = _own_draw(rng, "card-like-text")
    if own.random() >= CARD_LIKE_SHARE:
        return entries
    text = vocab.card_like_text(own) if kind == "text" else vocab.card_like_paragraph(own)
    return [replace(e, text=text) if isinstance(e, Text) else e for e in entries]


TEXT_CHATS = replace(WIDE_CHATS, look=_texts_look, dress=_texts_dress, message=_texts_message,
                     weights=TEXTS_ENTRY_WEIGHTS)


# --- the replies draw --------------------------------------------------------------
# The wide draw with more short replies, many of them digits or letters
# alone ("1", "666", "ok") in a bubble far taller than their glyphs, at every
# scale and JPEG quality; and long messages whose last line holds one or two
# glyphs, or whose amount clause stands in the middle of three lines or more.
# A profile of its own (its draws `_own_draw`), so the wide draw's sets keep
# their scenes.
REPLIES_ENTRY_WEIGHTS = {**WIDE_ENTRY_WEIGHTS, "short": 18, "one_char_run": 8, "paragraph": 14}
REPLIES_JPEG_SHARE = 0.5
REPLIES_JPEG_QUALITIES = (72, 92)
DIGIT_REPLY_SHARE = 0.6          # of the short replies: digits or letters alone
SHORT_LAST_LINE_SHARE = 0.4      # of the paragraphs: cut to end one or two glyphs into a line
MID_AMOUNT_SHARE = 0.3           # of the paragraphs: an amount clause in the middle
SHORT_LAST_LINE_GLYPHS = (1, 2)


def _replies_dress(rng: random.Random) -> dict[str, Any]:
    dress = _wide_dress(rng)
    own = _own_draw(rng, "replies-jpeg")
    quality = own.randint(*REPLIES_JPEG_QUALITIES) if own.random() < REPLIES_JPEG_SHARE else dress["jpeg_quality"]
    return dict(dress, jpeg_quality=quality)


def _with_short_last_line(text: str, width: int, m: Look, glyphs: int) -> str:
    """`text` cut so that its last wrapped line holds `glyphs` glyphs (unchanged
    when it fits on one line)."""
    lines = m.wrap(text, m.BODY_FONT, bubble_max_text_width(width, m))
    if len(lines) < 2:
        return text
    return "".join(lines[:-1]) + lines[-1][:glyphs]


def _replies_message(rng: random.Random, kind: str, speaker: _Speaker, width: int, m: Look) -> list[Entry]:
    """The wide draw's message; its short replies now and then digits or
    letters alone, its paragraphs now and then ending one or two glyphs into
    a line or holding an amount clause in their middle, drawn apart from the
    scene's own draw."""
    entries = _wide_message(rng, kind, speaker, width, m)
    own = _own_draw(rng, f"replies-{kind}")
    if kind in ("short", "one_char_run"):
        return [replace(e, text=vocab.digit_or_letter_reply(own))
                if isinstance(e, Text) and own.random() < DIGIT_REPLY_SHARE else e for e in entries]
    if kind != "paragraph":
        return entries
    pick = own.random()
    if pick < MID_AMOUNT_SHARE:
        text = vocab.amount_in_middle_paragraph(own)
        return [replace(e, text=text) if isinstance(e, Text) else e for e in entries]
    if pick < MID_AMOUNT_SHARE + SHORT_LAST_LINE_SHARE:
        glyphs = own.randint(*SHORT_LAST_LINE_GLYPHS)
        return [replace(e, text=_with_short_last_line(e.text, width, m, glyphs)) if isinstance(e, Text) else e
                for e in entries]
    return entries


REPLY_CHATS = replace(WIDE_CHATS, dress=_replies_dress, message=_replies_message, weights=REPLIES_ENTRY_WEIGHTS)


def _fits(entry: Entry, width: int, m: Look) -> bool:
    """Whether the entry can be drawn at this size (a file name of at most two lines)."""
    try:
        entry_block(entry, width, m)
    except ValueError:
        return False
    return True


def _next_entries(rng: random.Random, speaker: _Speaker, entries: list[Entry], width: int,
                  m: Look, profile: ChatProfile, time_size: int | None) -> list[Entry]:
    kinds, weights = zip(*profile.weights.items())
    while True:
        kind = rng.choices(kinds, weights)[0]
        if kind in ("time", "notice"):
            if entries and isinstance(entries[-1], (Time, Notice)):
                continue
            if kind == "time":
                return profile.time_rows(rng, speaker.cast, time_size)
            return profile.notice(rng, speaker.cast)
        new = profile.message(rng, kind, speaker, width, m)
        if all(_fits(e, width, m) for e in new):
            return new


def random_chat(rng: random.Random, key: str, profile: ChatProfile = CLASSIC_CHATS) -> ChatScene:
    scale, face = profile.look(rng)
    width, height = profile.window(rng, scale)
    group = rng.random() < profile.group_share
    look = Look(scale, face)
    cast = profile.cast(rng, group, width, look)
    scene = ChatScene(entries=(), key=key, width=width, scale=scale, font=face, **profile.dress(rng))
    look = Look(scale, face, scene.shape)
    scrolled = rng.random() < SCROLLED_SHARE
    target = height * (rng.uniform(*PAGE_OVER_VIEW) if scrolled else rng.uniform(0.6, 0.98))
    speaker = _Speaker(rng, cast, profile.same_speaker)
    time_size = profile.time_size(rng)
    entries: list[Entry] = profile.time_rows(rng, cast, time_size) if rng.random() < 0.6 else []
    while True:
        more = _next_entries(rng, speaker, entries, width, look, profile, time_size)
        trial = dataclasses.replace(scene, entries=(*entries, *more))
        if entries and page_height(trial) > target:
            break
        entries.extend(more)
    scene = dataclasses.replace(scene, entries=tuple(entries))
    page = page_height(scene)
    if page <= height:
        scene = dataclasses.replace(scene, height=height, anchor=rng.choice(("top", "bottom")))
    else:
        scroll = page - height if rng.random() < 0.3 else rng.randint(0, page - height)
        scene = dataclasses.replace(scene, height=height, scroll=scroll)
    return profile.view(scene, rng) if profile.view is not None else scene


# --- the extras draw ---------------------------------------------------------------
# The wide draw with what lies beside and round the messages rather than in
# them: avatars shown, their letter tiles now and then in the fill of the
# bubbles beside them (a green own tile beside green bubbles, a white tile
# beside white ones), and voices that the client turned into text.  Its own
# draws (`_own_draw`) restyle the wide draw's scene, so the wide draw's sets
# keep their scenes.
EXTRAS_ENTRY_WEIGHTS = {**WIDE_ENTRY_WEIGHTS, "voice_transcript": 6}
FILL_TILES_SHARE = 0.6


def _extras_dress(rng: random.Random) -> dict[str, Any]:
    dress = _wide_dress(rng)
    own = _own_draw(rng, "fill-tiles")
    look = replace(dress["avatar_look"], picture=False, fill_tiles=own.random() < FILL_TILES_SHARE)
    return dict(dress, avatars=True, avatar_look=look)


EXTRAS_CHATS = replace(WIDE_CHATS, dress=_extras_dress, weights=EXTRAS_ENTRY_WEIGHTS)


# --- the lined draw ----------------------------------------------------------------
# The wide draw with messages their senders broke into lines (a short head
# line, clauses or numbered points on lines of their own, blank lines
# between paragraphs; see `lined_message`), long enough that the view's
# edges often cut one, voices turned into text, and quote replies whose
# received panel is drawn in the chat background's grey.  A profile of its own:
# the wide draw's scenes stay as they are.
LINED_ENTRY_WEIGHTS = {**WIDE_ENTRY_WEIGHTS, "lined": 16, "voice_transcript": 5, "quote": 10}
BACKGROUND_PANEL_SHARE = 0.6      # of the scenes: a received quote's panel in the chat background's grey
BACKGROUND_PANEL_LEVELS = (-2, 1)  # ... within these levels of it


def _panel_on_background(rng: random.Random, dress: dict[str, Any], draw: str, share: float) -> RGB | None:
    """In `share` of the scenes (the draw `draw` of their own), a quote
    panel in the dress's chat background grey, a level or two off it."""
    own = _own_draw(rng, draw)
    if own.random() >= share:
        return None
    return tuple(max(0, min(255, c + own.randint(*BACKGROUND_PANEL_LEVELS))) for c in dress["palette"].background)


def _lined_dress(rng: random.Random) -> dict[str, Any]:
    """The wide draw's dress, the panel of a received quote block now and
    then in the chat background's own grey (the client draws it a little
    darker than the white bubble), in a draw of its own."""
    dress = _wide_dress(rng)
    panel = _panel_on_background(rng, dress, "panel-on-background", BACKGROUND_PANEL_SHARE)
    if panel is None:
        return dress
    palette = dress["palette"]
    return dict(dress, palette=replace(palette, received=replace(palette.received, quote_panel=panel)))


def _lined_message(rng: random.Random, kind: str, speaker: _Speaker, width: int, m: Look) -> list[Entry]:
    if kind != "lined":
        return _wide_message(rng, kind, speaker, width, m)
    side = speaker.side()
    return [Text(side, vocab.lined_message(rng), sender=speaker.sender(side))]


LINED_CHATS = replace(WIDE_CHATS, dress=_lined_dress, message=_lined_message, weights=LINED_ENTRY_WEIGHTS)


# --- the quotes draw ---------------------------------------------------------------
# The wide draw with more quote replies, own and received, of a message of
# several sentences or of a picture; in many scenes the quote block's panel
# of both sides is drawn in the chat background's own grey (the client draws
# it a level or two off it), and now and then the author line ends in the
# full-width colon, as a message's short head line does.  JPEG copies are
# as common as in the replies draw.  Its own draws (`_own_draw`) restyle the
# wide draw's scene, so the wide draw's scenes stay as they are.
QUOTES_ENTRY_WEIGHTS = {**WIDE_ENTRY_WEIGHTS, "quote": 14, "quote_picture": 8}
QUOTES_PANEL_SHARE = 0.6           # of the scenes: both sides' quote panels in the background's grey
FULL_WIDTH_COLON_SHARE = 0.5       # of the quotes: the author line ends in "："


def _quotes_dress(rng: random.Random) -> dict[str, Any]:
    dress = _replies_dress(rng)
    panel = _panel_on_background(rng, dress, "quotes-panel", QUOTES_PANEL_SHARE)
    if panel is None:
        return dress
    palette = dress["palette"]
    sent = palette.bubble("right", dress["theme"])
    return dict(dress, palette=replace(palette, received=replace(palette.received, quote_panel=panel),
                                       own=replace(sent, quote_panel=panel)))


def _quotes_message(rng: random.Random, kind: str, speaker: _Speaker, width: int, m: Look) -> list[Entry]:
    entries = _wide_message(rng, kind, speaker, width, m)
    if kind not in ("quote", "quote_picture"):
        return entries
    own = _own_draw(rng, f"quotes-{kind}")
    colon = "：" if own.random() < FULL_WIDTH_COLON_SHARE else ":"
    return [replace(e, author_colon=colon) if isinstance(e, Quote) else e for e in entries]


QUOTE_CHATS = replace(WIDE_CHATS, dress=_quotes_dress, message=_quotes_message, weights=QUOTES_ENTRY_WEIGHTS)


# --- the short names draw ----------------------------------------------------------
# The members draw's crowded group chats with nicknames of one or two CJK
# characters ("雨", "阿杰"), mostly alone on their rows: a nickname row no
# wider than a short reply, over its member's messages, pictures and runs.
# Its own draw (`_own_draw`) recasts the members draw's cast, so the other
# draws keep their scenes.
SHORT_CJK_NICKNAMES = ("雨", "鱼", "安", "晨", "糖", "默", "阿杰", "小七", "老王", "大熊", "木子", "阿花", "小鹿",
                       "橙子", "一一", "土豆", "阿伟", "老李", "果果", "夏天")
SHORT_NAME_SHARE = 0.8             # of the members: a short nickname
SHORT_NAME_SUFFIXLESS_SHARE = 0.7  # of those: the nickname alone on its row


def _short_name_cast(rng: random.Random, group: bool, width: int, m: Look) -> Cast:
    cast = _member_cast(rng, group, width, m)
    if cast.senders is None:
        return cast
    own = _own_draw(rng, "short-names")
    names = own.sample(SHORT_CJK_NICKNAMES, len(cast.senders))
    senders = []
    for row, name in zip(cast.senders, names):
        if own.random() >= SHORT_NAME_SHARE:
            senders.append(row)
            continue
        nick = vocab.nickname_of(row)
        senders.append(name if own.random() < SHORT_NAME_SUFFIXLESS_SHARE else row.replace(nick, name, 1))
    return Cast(tuple(senders), vocab.nickname_of(senders[0]), cast.own)


SHORT_NAME_CHATS = replace(MEMBER_CHATS, cast=_short_name_cast)
