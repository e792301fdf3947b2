"""Declarative scene descriptions and the rendered result with its truth.

A chat scene is a list of entries drawn top to bottom; a session-list scene
is a list of rows.  Rendering (see `render`) gives a `RenderedScene`: the
RGB image and one `Truth` per visible item, in the analyser's vocabulary.
"""
from __future__ import annotations

import hashlib
import io
import random
from dataclasses import dataclass, field
from pathlib import Path
from typing import Any, Mapping, Union

import numpy as np
from PIL import Image

from . import fonts, style
from .look import DEFAULT_SHAPE, BubbleShape, check_face, check_scale
from .style import DEFAULT_PALETTE, RGB, THEMES, Palette

SIDES = ("left", "right")
ANCHORS = ("top", "bottom")
Rect = tuple[int, int, int, int]
Origin = tuple[int, int]


def _check_side(side: str) -> None:
    if side not in SIDES:
        raise ValueError(f"side must be 'left' or 'right', not {side!r}")


def _check_sender(side: str, sender: str | None) -> None:
    _check_side(side)
    if sender is not None and side != "left":
        raise ValueError("a sender nickname row is shown only above received (left) messages")
    if sender is not None and not sender.strip():
        raise ValueError("sender must be a non-empty nickname or None")


def _check_pad(pad: int | None) -> None:
    if pad is not None and pad < 0:
        raise ValueError(f"pad must be 0 px or more, not {pad}")


def _check_positive(**sizes: int) -> None:
    for name, value in sizes.items():
        if value <= 0:
            raise ValueError(f"{name} must be positive, not {value}")


VIDEO_CONTENTS = ("photo", "document", "screenshot", "light", "dark", "flat", "black", "white")
FURTHER_VIDEO_CONTENTS = ("grey", "night")   # drawn by the videos2 draw only
VIDEO_BADGES = ("pill", "shadow", "plain", "bare", "gradient")
VIDEO_MARKS = ("ring", "white_disc", "outline", "dark_disc", "hollow", "bare_ring", "dense_disc", "lone_triangle")


def _check_media(entry: "Picture | Video") -> None:
    _check_sender(entry.side, entry.sender)
    _check_positive(w=entry.w, h=entry.h)


def _check_jpeg_quality(quality: int | None) -> None:
    if quality is None:
        return
    if not isinstance(quality, int) or isinstance(quality, bool):
        raise TypeError(f"jpeg_quality must be an int or None, not {quality!r}")
    if not JPEG_QUALITIES[0] <= quality <= JPEG_QUALITIES[1]:
        raise ValueError(f"jpeg_quality must be within {JPEG_QUALITIES[0]}..{JPEG_QUALITIES[1]}, not {quality}")


JPEG_QUALITIES = (1, 100)     # Pillow's JPEG quality scale


# --- chat entries -------------------------------------------------------------
@dataclass(frozen=True)
class Time:
    """A centred time row, such as "14:05" or "昨天 18:30"; `size` its font
    in px at 100 % (None: the client's own size); `pad` the space above and
    below its text in px at 100 % (None: the client's own)."""

    text: str
    size: int | None = None
    pad: int | None = None

    def __post_init__(self) -> None:
        if self.size is not None:
            _check_positive(size=self.size)
        _check_pad(self.pad)


NOTICE_MARKS = ("", "divider", "red_packet")


@dataclass(frozen=True)
class Notice:
    """A centred system notice, such as "张三 撤回了一条消息".

    `link` is a word the client draws after the text in its link blue (a
    recall's "重新编辑"); `mark` the dressing around the text: "divider"
    (a thin line on each side, as over "以下为新消息") or "red_packet" (the
    small red packet before the text, its "红包" in the packet's orange);
    `pad` the space above and below the text in px at 100 % (None: the
    client's own).  A notice wider than the view's notice column wraps to
    centred lines.
    """

    text: str
    link: str = ""
    mark: str = ""
    pad: int | None = None

    def __post_init__(self) -> None:
        if self.mark not in NOTICE_MARKS:
            raise ValueError(f"mark must be one of {NOTICE_MARKS}, not {self.mark!r}")
        _check_pad(self.pad)

    @property
    def shown_text(self) -> str:
        """The notice as a reader reads it: its text, then its link."""
        return f"{self.text} {self.link}" if self.link else self.text


@dataclass(frozen=True)
class Text:
    """A text bubble; `sender` ("name @ 微信", "name @ company") for group chats."""

    side: str
    text: str
    sender: str | None = None

    def __post_init__(self) -> None:
        _check_sender(self.side, self.sender)
        if not self.text.strip():
            raise ValueError("a text message needs visible text")


QUOTED_PICTURE_TEXT = "图片"   # the quoted text of a quoted picture


@dataclass(frozen=True)
class Quote:
    """A quote reply: one bubble whose upper block quotes another message.

    With `quoted_picture` the quote block shows the author line and a small
    thumbnail (seeded by `picture_seed`) of the quoted picture; its quoted
    text is then "图片".  The author line ends in `author_colon` (":" or the
    full-width "：").
    """

    side: str
    reply: str
    quoted_author: str
    quoted_text: str
    sender: str | None = None
    quoted_picture: bool = False
    picture_seed: int = 0
    author_colon: str = ":"

    def __post_init__(self) -> None:
        _check_sender(self.side, self.sender)
        if self.author_colon not in (":", "："):
            raise ValueError(f"an author line ends in ':' or '：', not {self.author_colon!r}")
        if not (self.reply.strip() and self.quoted_author.strip() and self.quoted_text.strip()):
            raise ValueError("a quote reply needs a reply, a quoted author and a quoted text")
        if self.quoted_picture and self.quoted_text != QUOTED_PICTURE_TEXT:
            raise ValueError(f"a quoted picture's quoted text is {QUOTED_PICTURE_TEXT!r}")


STICKER_CONTENTS = ("sticker", "cutout_sticker", "emoji")
PICTURE_CONTENTS = ("photo", "document", "screenshot", "sticker", "text_page", "table_page", "chat_screen", "meme",
                    "big_print", "light_sheet")
# The plainer contents only the pictures draw shows (see `random_chats`).
PLAIN_PICTURE_CONTENTS = ("flat", "cutout_sticker", "emoji")
# The labelled pictures only the lettered draw shows (see `random_chats`).
LABELLED_PICTURE_CONTENTS = ("labelled",)
# The stickers and cards with a word only the stickers draw shows (see `random_chats`).
WORD_CARD_CONTENTS = ("word_card", "big_word_card")
# The light pictures on a ground a level or two off the chat's background
# that only the faint draw shows (see `random_chats`).
FAINT_PICTURE_CONTENTS = ("faint",)


@dataclass(frozen=True)
class Picture:
    """A picture thumbnail, its content seeded by `seed`.

    `content` is what it shows: a photo-like texture ("photo"), a page of a
    document ("document") or an app's screen ("screenshot"), both in flat
    exact colours, or a sticker: a cartoon drawn straight on the chat's
    background, without a frame ("sticker"); or one that holds lines a
    reader reads: a page of text ("text_page"), a table ("table_page"), a
    phone's chat screen ("chat_screen"), a photo with a big caption
    ("meme"), a flat card of a line or two of big print ("big_print"), a
    light sheet of a few lines at the body's size ("light_sheet"); a
    picture of one flat colour or a smooth gradient ("flat"); a cut-out
    cartoon figure in a white cut line ("cutout_sticker") or a big round
    emoji face ("emoji"), both on a transparent ground like a sticker; a
    picture labelled with a line of big print ("labelled": a product and
    its price, a poster's title, a sticker's word, a photo's date stamp); a
    sticker or card with a large drawing over a word in big print on a
    light ground, often clear or a few levels off the background
    ("word_card"), or a bigger one whose ground is often the background's
    own or white ("big_word_card").
    `caption` is text printed
    inside the picture near its bottom edge (a product photo's price or a
    watermark); it belongs to the picture, not to any message.  `border`:
    the thin grey frame the client draws round a picture whose edge would
    fade into the chat's background (a white page, a light screenshot).
    """

    side: str
    w: int = 180
    h: int = 135
    seed: int = 0
    sender: str | None = None
    caption: str = ""
    content: str = "photo"
    border: bool = False

    def __post_init__(self) -> None:
        _check_media(self)
        contents = (PICTURE_CONTENTS + PLAIN_PICTURE_CONTENTS + LABELLED_PICTURE_CONTENTS + WORD_CARD_CONTENTS
                    + FAINT_PICTURE_CONTENTS)
        if self.content not in contents:
            raise ValueError(f"content must be one of {contents}, not {self.content!r}")
        if self.content in STICKER_CONTENTS and self.caption:
            raise ValueError("a sticker carries no caption")
        if self.content in STICKER_CONTENTS and self.border:
            raise ValueError("a sticker has no frame")


@dataclass(frozen=True)
class Video:
    """A video thumbnail with a play mark and a duration badge.

    `content` is what the thumbnail shows ("photo", a light "document" or
    "screenshot" of a screen recording, a "light" or "dark" photo, a
    "flat" frame of almost one colour, a first frame all but "black" or
    "white", or a "grey" one of a mid or dark grey with little texture, or a "night"
    scene all but black but for a few soft lights);
    `badge` how the duration is drawn ("pill": a dark rounded
    badge, "shadow": white text on a dark strip along the bottom edge,
    "gradient": white text on a taller dark gradient rising from the bottom
    edge, "plain": white text with a dark drop shadow, "bare": white text
    alone) and `badge_corner` in which bottom corner ("right" or "left");
    `badge_font` the duration's font at 100 % (None: the client's own);
    `border` a thin grey line round the thumbnail; `mark` the play mark
    ("ring": a translucent dark disk in a white ring, "white_disc": a white
    disk with a dark triangle, "outline": a white ring round the frame
    itself, "dark_disc": a translucent dark disk without a ring, "hollow":
    a white ring and a white triangle drawn in outline, "bare_ring": a
    white ring round a solid white triangle, both in a soft shadow,
    "dense_disc": a dark disk nearly opaque, "lone_triangle": a white
    triangle alone in a soft shadow), `mark_radius` its radius at 100 %
    (None: a share of the frame's shorter side); `badge_icon` a small
    white camera drawn before the duration in its badge; `band` the share
    of the frame's height that a light band along its bottom edge takes
    (a caption strip, a bright floor; 0: none); `title` a line of big white
    print across the frame's middle, over or under the play mark (a title
    card; None: none); `print_lines` a few lines of small white print under
    the play mark, in the frame's middle or bottom third (a slide, a
    lesson's title card; lines that do not fit above the badge are left
    out)."""

    side: str
    duration: str = "0:15"
    w: int = 200
    h: int = 150
    seed: int = 0
    sender: str | None = None
    content: str = "photo"
    badge: str = "pill"
    badge_corner: str = "right"
    badge_font: int | None = None
    border: bool = False
    mark: str = "ring"
    mark_radius: int | None = None
    badge_icon: bool = False
    band: float = 0.0
    title: str | None = None
    print_lines: tuple[str, ...] = ()

    def __post_init__(self) -> None:
        _check_media(self)
        if any(not line.strip() for line in self.print_lines):
            raise ValueError("a line of print needs visible text")
        if self.title is not None and not self.title.strip():
            raise ValueError("a title card needs visible text")
        if not 0.0 <= self.band < 1.0:
            raise ValueError(f"band must be a share of the frame's height, not {self.band!r}")
        if self.mark not in VIDEO_MARKS:
            raise ValueError(f"unknown play mark {self.mark!r}")
        if self.mark_radius is not None:
            _check_positive(mark_radius=self.mark_radius)
        if self.content not in VIDEO_CONTENTS + FURTHER_VIDEO_CONTENTS:
            raise ValueError(f"unknown video content {self.content!r}")
        if self.badge not in VIDEO_BADGES:
            raise ValueError(f"unknown duration badge {self.badge!r}")
        if self.badge_corner not in ("left", "right"):
            raise ValueError(f"badge_corner must be 'left' or 'right', not {self.badge_corner!r}")


@dataclass(frozen=True)
class Voice:
    """A voice message bubble showing its length in seconds; with `transcript`
    the client has turned it into text, shown under the bubble with the
    completion mark "√转换完成"."""

    side: str
    seconds: int
    sender: str | None = None
    transcript: str | None = None

    def __post_init__(self) -> None:
        _check_sender(self.side, self.sender)
        if not 1 <= self.seconds <= 60:
            raise ValueError(f"voice seconds must be within 1..60, not {self.seconds}")
        if self.transcript is not None and not self.transcript.strip():
            raise ValueError("a transcript needs visible text")


@dataclass(frozen=True)
class File:
    """A file card: file name, size and a file-type icon."""

    side: str
    name: str
    size: str
    sender: str | None = None

    def __post_init__(self) -> None:
        _check_sender(self.side, self.sender)
        if not self.name.strip():
            raise ValueError("a file card needs a file name")


Entry = Union[Time, Notice, Text, Quote, Picture, Video, Voice, File]
ENTRY_TYPES = (Time, Notice, Text, Quote, Picture, Video, Voice, File)


@dataclass(frozen=True)
class AvatarLook:
    """How the avatars beside the messages look, in px at 100 % scale.

    `margin` is the view edge to the avatar, `gap` the avatar to the
    bubble's body, `top` how far the avatar sits below the top of its
    message (its nickname row, where there is one).  A letter avatar is the
    sender's first letter on one of `colours`; a picture avatar a seeded
    photo-like tile (`seed` varies them per scene).  With `fill_tiles` a
    letter tile takes the fill of the bubbles on its side (a green own
    avatar beside green bubbles, a white one beside white bubbles) and the
    letter their text's ink.
    """

    size: int = style.CHAT_AVATAR_SIZE
    margin: int = style.CHAT_AVATAR_MARGIN
    gap: int = style.CHAT_AVATAR_GAP
    top: int = 0
    picture: bool = False
    colours: tuple[RGB, ...] = style.CHAT_AVATAR_COLOURS
    seed: int = 0
    fill_tiles: bool = False    # letter tiles in the fill of the bubble beside them, the letter in its ink

    def __post_init__(self) -> None:
        object.__setattr__(self, "colours", tuple(tuple(c) for c in self.colours))
        _check_positive(size=self.size, gap=self.gap)
        if self.margin < 0 or self.top < 0:
            raise ValueError("an avatar's margin and top must be 0 px or more")
        if not self.colours:
            raise ValueError("letter avatars need at least one colour")

    @property
    def room(self) -> int:
        """The view edge to a bubble's body, at 100 %."""
        return self.margin + self.size + self.gap


@dataclass(frozen=True)
class Spacing:
    """The gaps between consecutive entries, in px at 100 %.

    `run_gap` stands between two messages of one speaker in a row (the
    client draws it shorter), `entry_gap` everywhere else.  Each gap varies
    by up to `jitter` px, drawn per entry from `seed`.  `nickname_gap`
    stands between a nickname row's line box and the message under it (a
    client drawing its rows tighter leaves none); `picture_overlap` is how
    far a picture under a nickname row reaches up into the row's line box
    (its top over the descenders of the row's glyphs).
    """

    entry_gap: int = style.ENTRY_GAP
    run_gap: int = style.ENTRY_GAP
    jitter: int = 0
    seed: int = 0
    nickname_gap: int = style.NICKNAME_GAP
    picture_overlap: int = 0

    def __post_init__(self) -> None:
        if self.jitter < 0:
            raise ValueError(f"jitter must be 0 px or more, not {self.jitter}")
        if self.nickname_gap < 0:
            raise ValueError(f"nickname_gap must be 0 px or more, not {self.nickname_gap}")
        if self.picture_overlap < 0:
            raise ValueError(f"picture_overlap must be 0 px or more, not {self.picture_overlap}")
        if min(self.entry_gap, self.run_gap) < self.jitter:
            raise ValueError("entry_gap and run_gap must be at least the jitter "
                             f"({self.jitter} px), not {self.entry_gap} and {self.run_gap}")

    def gap(self, index: int, same_speaker: bool) -> int:
        """The gap above entry `index` (px at 100 %)."""
        base = self.run_gap if same_speaker else self.entry_gap
        if not self.jitter:
            return base
        return base + random.Random(self.seed * 100_003 + index).randint(-self.jitter, self.jitter)


@dataclass(frozen=True)
class ChatScene:
    """A chat's message list: `entries` drawn top to bottom.

    `height` None fits the content; a fixed height must hold it, the
    content then standing at the top or the bottom of the view (`anchor`).
    `origin` is the screen position of the image's top-left pixel.

    With `scroll` the view is a window of `height` px onto the laid-out page
    (the content with its paddings), starting `scroll` px below the page's
    top: items that the view's top and bottom edges cut are drawn cut, and
    their truth is what shows (see `viewport`).

    `palette` holds the view's colours, `spacing` the gaps between entries,
    `shape` the text bubbles' line pitch, paddings, corners and tail.
    With `jpeg_quality` the finished screenshot is saved as JPEG at that
    quality and read back (the truth does not change).
    """

    entries: tuple[Entry, ...]
    width: int = 640
    height: int | None = None
    origin: Origin = (0, 0)
    theme: str = "wechat"
    anchor: str = "top"
    key: str = "chat"
    avatars: bool = False       # an avatar (a letter on a coloured square) beside each message
    scroll: int | None = None   # px of the page above the view's top edge
    scale: float = 1.0          # display scale: 1.25 draws every size 25 % larger
    font: str = fonts.FONT_FAMILY
    avatar_look: AvatarLook = AvatarLook()
    palette: Palette = DEFAULT_PALETTE
    spacing: Spacing = Spacing()
    jpeg_quality: int | None = None
    shape: BubbleShape = DEFAULT_SHAPE

    def __post_init__(self) -> None:
        object.__setattr__(self, "entries", tuple(self.entries))
        object.__setattr__(self, "origin", tuple(self.origin))
        bad = [e for e in self.entries if not isinstance(e, ENTRY_TYPES)]
        if bad:
            raise TypeError(f"not a chat entry: {bad[0]!r}")
        if self.width < 240:
            raise ValueError(f"width must be at least 240 px, not {self.width}")
        if self.theme not in THEMES:
            raise ValueError(f"theme must be one of {THEMES}, not {self.theme!r}")
        if self.anchor not in ANCHORS:
            raise ValueError(f"anchor must be one of {ANCHORS}, not {self.anchor!r}")
        if len(self.origin) != 2:
            raise ValueError("origin must be an (x, y) pair")
        if self.scroll is not None and (self.scroll < 0 or self.height is None):
            raise ValueError("a scrolled view needs a fixed height and a scroll of 0 px or more")
        check_scale(self.scale)
        check_face(self.font)
        if not isinstance(self.avatar_look, AvatarLook):
            raise TypeError(f"avatar_look must be an AvatarLook, not {self.avatar_look!r}")
        if not isinstance(self.palette, Palette):
            raise TypeError(f"palette must be a Palette, not {self.palette!r}")
        if not isinstance(self.spacing, Spacing):
            raise TypeError(f"spacing must be a Spacing, not {self.spacing!r}")
        if not isinstance(self.shape, BubbleShape):
            raise TypeError(f"shape must be a BubbleShape, not {self.shape!r}")
        _check_jpeg_quality(self.jpeg_quality)


# --- session list ---------------------------------------------------------------
@dataclass(frozen=True)
class SessionRow:
    """One conversation row of the session list."""

    title: str
    preview: str = ""
    time: str = ""
    unread: int = 0
    mute: bool = False
    pinned: bool = False
    selected: bool = False
    seed: int = 0
    letter: str = ""            # a letter avatar (this letter on a colour tile) instead of a picture
    mark: str = ""              # a red mark the preview begins with ("[草稿]", "[有人@我]")

    def __post_init__(self) -> None:
        if not self.title.strip():
            raise ValueError("a session row needs a title")
        if not 0 <= self.unread <= 999:
            raise ValueError(f"unread must be within 0..999, not {self.unread}")


@dataclass(frozen=True)
class StickyFold:
    """The folded row that stands for `count` pinned chats."""

    count: int

    def __post_init__(self) -> None:
        _check_positive(count=self.count)

    @property
    def title(self) -> str:
        return f"{self.count}个置顶聊天"


@dataclass(frozen=True)
class SessionLook:
    """A session list's sizes (px at 100 %) and colours; the defaults are the
    client's own look."""

    row_height: int = style.SESSION_ROW_HEIGHT
    avatar_size: int = style.AVATAR_SIZE
    background: RGB = style.SESSION_BG
    title_text: RGB = style.SESSION_TITLE_TEXT
    preview_text: RGB = style.SESSION_PREVIEW_TEXT
    time_text: RGB = style.SESSION_TIME_TEXT
    mute_text: RGB = style.SESSION_MUTE_TEXT
    badge: RGB = style.BADGE_RED
    selected: RGB = style.SESSION_SELECTED_BG
    pinned: RGB = style.SESSION_PINNED_BG
    avatar_left: int = style.AVATAR_LEFT
    text_gap: int = style.SESSION_TEXT_LEFT - style.AVATAR_LEFT - style.AVATAR_SIZE  # avatar to title
    title_font: int = style.SESSION_TITLE_FONT
    preview_font: int = style.SESSION_PREVIEW_FONT
    time_font: int = style.SESSION_TIME_FONT
    lines_gap: int = style.SESSION_PREVIEW_TOP - style.SESSION_TITLE_TOP  # title top to preview top
    lines_offset: int = 0       # the two lines below (or above, negative) where the row centres them
    badge_place: str = "avatar"  # the unread badge on the avatar's corner, or "right" under the time
    mute_mark: str = "text"     # a muted row's mark: the text 免打扰, or "icon" (a bell, no text)

    def __post_init__(self) -> None:
        _check_positive(row_height=self.row_height, avatar_size=self.avatar_size, title_font=self.title_font,
                        preview_font=self.preview_font, time_font=self.time_font, lines_gap=self.lines_gap)
        if self.avatar_size > self.row_height:
            raise ValueError(f"avatar_size {self.avatar_size} exceeds row_height {self.row_height}")
        if self.badge_place not in ("avatar", "right"):
            raise ValueError(f"badge_place must be 'avatar' or 'right', not {self.badge_place!r}")
        if self.mute_mark not in ("text", "icon"):
            raise ValueError(f"mute_mark must be 'text' or 'icon', not {self.mute_mark!r}")
        for name in ("background", "title_text", "preview_text", "time_text", "mute_text", "badge",
                     "selected", "pinned"):
            object.__setattr__(self, name, style.check_rgb(f"session look {name}", getattr(self, name)))

    @property
    def text_left(self) -> int:
        """Where the title and preview begin: past the avatar and its margins."""
        return self.avatar_left + self.avatar_size + self.text_gap

    @property
    def lines_shift(self) -> int:
        """How far the title and preview sit below where a client-size row draws them."""
        return (self.row_height - style.SESSION_ROW_HEIGHT) // 2 + self.lines_offset


DEFAULT_SESSION_LOOK = SessionLook()


@dataclass(frozen=True)
class SessionListScene:
    """The session list: `rows` drawn top to bottom (`jpeg_quality`: as a chat's)
    in `look`'s sizes and colours."""

    rows: tuple[SessionRow | StickyFold, ...]
    width: int = 280
    height: int | None = None
    origin: Origin = (0, 0)
    key: str = "sessions"
    scale: float = 1.0          # display scale: 1.25 draws every size 25 % larger
    font: str = fonts.FONT_FAMILY
    jpeg_quality: int | None = None
    look: SessionLook = DEFAULT_SESSION_LOOK
    header: str = ""            # above the rows: "search" (a search field) or "title" (the pane's name too)
    scroll: int | None = None   # a view scrolled this many px down the rows, cut at its bottom; None: whole

    def __post_init__(self) -> None:
        if self.header not in ("", "search", "title"):
            raise ValueError(f"header must be '', 'search' or 'title', not {self.header!r}")
        if self.scroll is not None and self.scroll < 0:
            raise ValueError(f"scroll must be at least 0, not {self.scroll}")
        if not isinstance(self.look, SessionLook):
            raise TypeError(f"look must be a SessionLook, not {self.look!r}")
        object.__setattr__(self, "rows", tuple(self.rows))
        object.__setattr__(self, "origin", tuple(self.origin))
        bad = [r for r in self.rows if not isinstance(r, (SessionRow, StickyFold))]
        if bad:
            raise TypeError(f"not a session row: {bad[0]!r}")
        if self.width < 200:
            raise ValueError(f"width must be at least 200 px, not {self.width}")
        if len(self.origin) != 2:
            raise ValueError("origin must be an (x, y) pair")
        check_scale(self.scale)
        check_face(self.font)
        _check_jpeg_quality(self.jpeg_quality)


Scene = Union[ChatScene, SessionListScene]


# --- the result -----------------------------------------------------------------
@dataclass(frozen=True)
class Truth:
    """One visible item as the analyser should report it.

    `kind` and `side` use the analyser's vocabulary; `rect` is (left, top,
    right, bottom) in screen pixels (image pixels plus the scene origin),
    right and bottom exclusive.  `sender` is the nickname row's text for a
    received message in a group chat, else "".  `extras` holds further facts
    (quote parts, file name and size, session row fields).
    """

    kind: str
    side: str
    sender: str
    text: str
    rect: Rect
    extras: Mapping[str, Any] = field(default_factory=dict)

    def local_rect(self, origin: Origin) -> Rect:
        ox, oy = origin
        x1, y1, x2, y2 = self.rect
        return (x1 - ox, y1 - oy, x2 - ox, y2 - oy)


@dataclass(frozen=True)
class TextBox:
    """One line of text as drawn: its text and ink rect in local image pixels."""

    text: str
    rect: Rect


@dataclass(frozen=True)
class RenderedScene:
    """A rendered scene: the RGB image and the truth of its visible items.

    `text_boxes` are the lines of text drawn on the image, as a perfect
    reader would read them (the scorer's "perfect rows").
    """

    key: str
    image: Image.Image
    truth: tuple[Truth, ...]
    origin: Origin = (0, 0)
    text_boxes: tuple[TextBox, ...] = ()

    @property
    def width(self) -> int:
        return self.image.width

    @property
    def height(self) -> int:
        return self.image.height

    def rgb(self) -> np.ndarray:
        """The pixels as an H x W x 3 uint8 array in RGB order."""
        return np.asarray(self.image.convert("RGB")).copy()

    def bgr(self) -> np.ndarray:
        """The pixels as an H x W x 3 uint8 array in BGR order (OpenCV's)."""
        return np.ascontiguousarray(self.rgb()[:, :, ::-1])

    def png_bytes(self) -> bytes:
        buffer = io.BytesIO()
        self.image.save(buffer, format="PNG")
        return buffer.getvalue()

    def digest(self) -> str:
        """SHA-256 of the pixels and size: equal images give equal digests."""
        h = hashlib.sha256(f"{self.image.mode}:{self.width}x{self.height}:".encode())
        h.update(self.image.tobytes())
        return h.hexdigest()

    def save(self, path: str | Path) -> Path:
        """Write the image as a PNG to `path` (a file, or a folder for `<key>.png`)."""
        target = Path(path)
        if target.is_dir():
            target = target / f"{self.key}.png"
        target.parent.mkdir(parents=True, exist_ok=True)
        self.image.save(target, format="PNG")
        return target

    def of_kind(self, *kinds: str) -> list[Truth]:
        return [t for t in self.truth if t.kind in kinds]

    def local_rect(self, item: Truth) -> Rect:
        return item.local_rect(self.origin)
