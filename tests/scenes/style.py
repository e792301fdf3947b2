"""Colours and sizes of the desktop chat client, as the scenes draw them.

Colours are RGB tuples (the scenes draw in RGB; analyser code reads the
BGR array that `RenderedScene.bgr()` gives).  The values follow the
client's own look and sit inside the ranges the analyser's pixel rules
expect: a light grey chat background just under 238 per channel, pure
white received bubbles, green (or, in the enterprise theme, pale blue) own
bubbles, neutral dark body text, a grey nickname row whose company suffix
is orange-brown, and a thin grey quote bar inside a quote bubble.
"""
from __future__ import annotations

from dataclasses import dataclass

RGB = tuple[int, int, int]

# --- chat view ------------------------------------------------------------
CHAT_BG: RGB = (237, 237, 237)
RECEIVED_BUBBLE: RGB = (255, 255, 255)
OWN_GREEN_BUBBLE: RGB = (149, 236, 105)
OWN_BLUE_BUBBLE: RGB = (204, 228, 255)
BODY_TEXT: RGB = (25, 25, 25)
NICKNAME_TEXT: RGB = (153, 153, 153)
ENTERPRISE_SUFFIX_TEXT: RGB = (214, 120, 40)
EXTERNAL_SUFFIX_TEXT: RGB = (43, 173, 80)
TIME_TEXT: RGB = (150, 150, 150)
NOTICE_TEXT: RGB = (150, 150, 150)
QUOTE_TEXT: RGB = (118, 118, 118)
FILE_SIZE_TEXT: RGB = (150, 150, 150)
NOTICE_LINK_TEXT: RGB = (87, 107, 149)      # a notice's link word ("重新编辑")
RED_PACKET_TEXT: RGB = (250, 157, 59)       # "红包" in a red packet notice
RED_PACKET_ICON: RGB = (243, 92, 72)
RED_PACKET_SEAL: RGB = (252, 214, 120)
NOTICE_DIVIDER_SHADE = 24                   # levels a divider line lies under the background

# --- session list -----------------------------------------------------------
SESSION_BG: RGB = (247, 247, 247)
SESSION_PINNED_BG: RGB = (234, 234, 234)
SESSION_SELECTED_BG: RGB = (190, 230, 200)
SESSION_TITLE_TEXT: RGB = (25, 25, 25)
SESSION_PREVIEW_TEXT: RGB = (150, 150, 150)
SESSION_TIME_TEXT: RGB = (170, 170, 170)
SESSION_MUTE_TEXT: RGB = (175, 175, 175)
BADGE_RED: RGB = (250, 81, 81)
BADGE_TEXT: RGB = (255, 255, 255)
STICKY_ICON: RGB = (120, 160, 215)

# --- font sizes (px) ----------------------------------------------------------
BODY_FONT = 14
NICKNAME_FONT = 12
TIME_FONT = 12
NOTICE_FONT = 12
QUOTE_FONT = 13
FILE_NAME_FONT = 14
FILE_SIZE_FONT = 12
DURATION_FONT = 12
SESSION_TITLE_FONT = 14
SESSION_PREVIEW_FONT = 12
SESSION_TIME_FONT = 11
BADGE_FONT = 11

# --- chat geometry (px) -------------------------------------------------------
SIDE_MARGIN = 20           # view edge to a bubble's body (the tail sits in it)
TOP_PADDING = 16
BOTTOM_PADDING = 16
ENTRY_GAP = 20             # between two consecutive entries
NICKNAME_GAP = 4           # nickname row bottom to the bubble top
CENTER_ROW_GAP = 8         # extra space around time rows and notices
BODY_LINE_HEIGHT = 20
BUBBLE_PAD_X = 10
BUBBLE_PAD_Y = 9
BUBBLE_RADIUS = 4
BUBBLE_MIN_WIDTH = 34
BUBBLE_MAX_WIDTH_RATIO = 0.62
BUBBLE_MAX_WIDTH = 440
TAIL_WIDTH = 6
TAIL_HEIGHT = 10
TAIL_TOP = 12              # bubble top to the tail's upper corner
NOTICE_MAX_WIDTH_RATIO = 0.72
NOTICE_MAX_WIDTH = 400     # a notice wraps to centred lines past this width
RED_PACKET_ICON_W = 11     # the red packet before a notice, and its gap to the text
RED_PACKET_ICON_H = 14
RED_PACKET_ICON_GAP = 4
NOTICE_DIVIDER_GAP = 12    # a divider line's end to the notice's text
NOTICE_DIVIDER_LENGTH = 90

# avatars beside messages (scenes with avatars)
CHAT_AVATAR_SIZE = 34
CHAT_AVATAR_MARGIN = 14    # view edge to the avatar
CHAT_AVATAR_GAP = 10       # avatar to the bubble's body (the tail sits in it)
CHAT_AVATAR_FONT = 18
CHAT_AVATAR_COLOURS: tuple[RGB, ...] = ((87, 125, 190), (214, 120, 72), (96, 160, 110), (160, 100, 170))
CHAT_AVATAR_LETTER: RGB = (255, 255, 255)

# quote block inside a bubble
QUOTE_LINE_HEIGHT = 18
QUOTE_BAR_WIDTH = 2
QUOTE_BAR_TEXT_GAP = 8
QUOTE_REPLY_GAP = 8
QUOTE_PANEL_PAD = 3
QUOTE_THUMB_SIZE = 40       # a quoted picture's thumbnail in the quote block
QUOTE_THUMB_GAP = 4

# media
MEDIA_RADIUS = 4
PLAY_RADIUS_RATIO = 0.15   # play circle radius as a share of min(w, h)
PLAY_RING_WIDTH = 2
DURATION_BADGE_INSET = 6
DURATION_BADGE_PAD_X = 4
DURATION_BADGE_PAD_Y = 2
VOICE_MIN_WIDTH = 80
VOICE_MAX_WIDTH = 220
VOICE_WIDTH_PER_SECOND = 3
FILE_CARD_WIDTH = 240
FILE_CARD_HEIGHT = 76
FILE_CARD_PAD = 12
FILE_ICON_WIDTH = 38
FILE_ICON_HEIGHT = 46

# --- session list geometry (px) -----------------------------------------------
SESSION_ROW_HEIGHT = 64
STICKY_ROW_HEIGHT = 48
AVATAR_SIZE = 40
AVATAR_LEFT = 12
SESSION_TEXT_LEFT = 64
SESSION_RIGHT_PAD = 12
SESSION_TITLE_TOP = 13
SESSION_PREVIEW_TOP = 37
BADGE_DIAMETER = 18
UNREAD_DOT_DIAMETER = 10


@dataclass(frozen=True)
class BubbleStyle:
    """The colours of one kind of bubble and of a quote block inside it."""

    fill: RGB
    text: RGB
    quote_panel: RGB
    quote_bar: RGB


RECEIVED_STYLE = BubbleStyle(RECEIVED_BUBBLE, BODY_TEXT, (246, 246, 246), (214, 214, 214))
OWN_STYLES = {
    "wechat": BubbleStyle(OWN_GREEN_BUBBLE, BODY_TEXT, (226, 238, 222), (200, 200, 200)),
    "wecom": BubbleStyle(OWN_BLUE_BUBBLE, BODY_TEXT, (226, 236, 248), (205, 205, 205)),
}
THEMES = tuple(OWN_STYLES)


def bubble_style(side: str, theme: str) -> BubbleStyle:
    """The style of a bubble on `side` ("left" received, "right" own)."""
    return RECEIVED_STYLE if side == "left" else OWN_STYLES[theme]


def check_rgb(name: str, colour: object) -> RGB:
    """`colour` as an RGB tuple; TypeError or ValueError naming `name` otherwise."""
    if not isinstance(colour, (tuple, list)) or len(colour) != 3 or not all(
            isinstance(c, int) and not isinstance(c, bool) for c in colour):
        raise TypeError(f"{name} must be an (r, g, b) triple of ints, not {colour!r}")
    if not all(0 <= c <= 255 for c in colour):
        raise ValueError(f"{name} channels must be within 0..255, not {colour!r}")
    return tuple(colour)


def _check_bubble_style(name: str, bubble: BubbleStyle) -> None:
    if not isinstance(bubble, BubbleStyle):
        raise TypeError(f"{name} must be a BubbleStyle, not {bubble!r}")
    for part in ("fill", "text", "quote_panel", "quote_bar"):
        check_rgb(f"{name}.{part}", getattr(bubble, part))


@dataclass(frozen=True)
class Palette:
    """The colours of one chat view.  The default is the client's own look
    (the colours above); `own` None takes the own bubble of the scene's
    theme.  With `suffix_accents` off a nickname row's company or 微信
    suffix is drawn in the nickname grey.  `centre_plate` is the pale
    rounded plate some looks draw behind a time row's or a notice's text
    (None: the text stands on the background)."""

    background: RGB = CHAT_BG
    received: BubbleStyle = RECEIVED_STYLE
    own: BubbleStyle | None = None
    nickname_text: RGB = NICKNAME_TEXT
    suffix_accents: bool = True
    time_text: RGB = TIME_TEXT
    notice_text: RGB = NOTICE_TEXT
    quote_text: RGB = QUOTE_TEXT
    file_size_text: RGB = FILE_SIZE_TEXT
    file_card: RGB = RECEIVED_BUBBLE
    centre_plate: RGB | None = None

    def __post_init__(self) -> None:
        for name in ("background", "nickname_text", "time_text", "notice_text", "quote_text",
                     "file_size_text", "file_card"):
            object.__setattr__(self, name, check_rgb(f"palette.{name}", getattr(self, name)))
        if self.centre_plate is not None:
            object.__setattr__(self, "centre_plate", check_rgb("palette.centre_plate", self.centre_plate))
        _check_bubble_style("palette.received", self.received)
        if self.own is not None:
            _check_bubble_style("palette.own", self.own)

    def bubble(self, side: str, theme: str) -> BubbleStyle:
        """The style of a bubble on `side` ("left" received, "right" own)."""
        if side == "left":
            return self.received
        return self.own if self.own is not None else OWN_STYLES[theme]

    def own_fill(self, theme: str) -> RGB:
        return self.bubble("right", theme).fill


DEFAULT_PALETTE = Palette()
