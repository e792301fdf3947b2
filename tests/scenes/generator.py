"""Seeded random scenes: chats and session lists drawn from parameters.

`generate_scene(seed)` always gives the same scene for the same seed.  A
scene draws its look at random — display scale, the font (WenQuanYi Micro
Hei or Noto Sans CJK SC), the window's size, the avatars' size, offset,
colour and kind, the colours — and its content: group or one-to-one chats
with messages of every kind, or session lists.  A chat longer than its
window is seen scrolled, its items cut at the view's top and bottom edges;
the truth keeps what a reader sees (see `viewport`).

Two profiles draw them.  "wide" (the default, which the sets draw) covers
the looks desktops show: scales 100 % to 250 % on windows sized for them,
palettes, the short gap within a speaker's run, JPEG copies, avatars of
16-48 px, nicknames with and without suffixes, documents, app screenshots,
stickers, pictures holding readable lines, small and landscape videos,
quotes of several sentences.
"classic" is the first draw, number for number: scales 100 % to 175 %, the
client's default colours; tests that pin a seed's scene ask for it.
"zenhei" is the wide draw in a third face, WenQuanYi Zen Hei, whose small
sizes an OCR engine reads less surely: a seed's scene as the wide draw has
it, in that face.
"nicknames" draws crowded group chats: mostly at 100 %, nickname rows in a
light grey on a near-white background, often JPEG, nicknames of letters,
digits and CJK run together or long, one member's messages in a row.
"members" is the nicknames draw at the wide draw's scales, its nicknames
now and then dressed in symbols ("♪晴天♪", "★小美", "Lucy~").
"pictures" is the wide draw with more pictures, now and then in plainer
looks (one flat colour or a gradient, cut-out stickers, big emoji faces)
or at the client's size limits (thumbnails of 40-80 px, panoramas, long
screenshots).
"videos2" is the videos draw with small landscape videos now and then cut
by the view's edge, title cards, grey frames of little texture and videos
between two messages of one member.
"videos3" is the videos2 draw with small dark landscape thumbnails of
little texture and a small play mark, title cards with lines of small
print under their mark, and two videos of one member in a run.
"lettered" is the wide draw with more pictures, now and then labelled with
a line of big print: a product on a light ground with its price under it,
a poster's title over a photo, a sticker's word, a photo's date stamp.
"extras" is the wide draw with avatars always shown, their letter tiles now
and then in the fill of the bubbles beside them, and more voices turned
into text.
"lined" is the wide draw with messages their senders broke into lines (a
short head line, points on lines of their own, blank lines between
paragraphs), often cut by the view's edges, more voices turned into
text, and more quote replies, a received one's panel often in the chat
background's grey.
"replies" is the wide draw with more short replies, many of digits or
letters alone ("1", "666", "ok"), and long messages whose last line holds
one or two glyphs or whose amount clause stands in their middle.
"stickers" is the wide draw with more pictures, now and then a sticker or
card with a word: a large flat drawing over a word in big coloured print
along its bottom, on a light ground often the background's own colour.
"bigcards" is the same with bigger stickers and cards, up to twice as tall
as wide, often on the background's own ground or a white sheet.
"faint" is the wide draw with more pictures, now and then a light one whose
ground stands a level or two off the chat's background (a light app's
screen, a chart, a white page), one smaller than an avatar tile, or one
reaching up into the line box of the nickname row over it.
"quotes" is the wide draw, as often a JPEG copy as the replies draw, with
more quote replies, own and received, their panels often in the chat
background's grey on both sides, their author lines now and then ending in
the full-width colon.
"edges" is the wide draw, more voices turned into text and more file
cards, seen through a scroll that puts one item on the view's top or bottom
edge: a voice's transcript cut by the bottom edge under its whole bubble, a
message or card whose lower part the bottom edge cuts, a received message
whose upper lines or a card whose upper part the top edge cuts.
"shortnames" is the members draw with nicknames of one or two CJK
characters ("雨", "阿杰"), mostly alone on their rows.

Three seed sets serve the analyser's tuning and its check: `gen-tune` and
`gen-study` are studied scene by scene (the second one fresh, to find the
general cause of a miss rather than fit the first), `gen-check` is read by
its totals only, to see that a mend holds on scenes it was not made on.
"""
from __future__ import annotations

import random
from collections.abc import Iterable
from dataclasses import replace

from .edge_views import EDGE_CHATS
from .model import ChatScene, Scene
from .random_chats import (BIG_CARD_CHATS, CLASSIC_CHATS, EXTRAS_CHATS, FAINT_CHATS, LETTERED_CHATS, LINED_CHATS, MEMBER_CHATS,
                           NICKNAME_CHATS, PICTURE_CHATS, QUOTE_CHATS, REPLY_CHATS, SHORT_NAME_CHATS, STICKER_CHATS,
                           TEXT_CHATS, VIDEO_CHATS, WIDE_CHATS, ChatProfile, random_chat)
from .random_looks import zenhei_look
from .random_videos import VIDEO2_CHATS, VIDEO3_CHATS
from .random_sessions import CLASSIC_SESSIONS, WIDE_SESSIONS, SessionProfile, random_session_list

SESSION_LIST_SHARE = 0.17

SEED_SETS: dict[str, range] = {
    "gen-tune": range(1000, 1120),
    "gen-check": range(5000, 5120),
    "gen-study": range(3000, 3120),
}
STUDIED_SETS = ("gen-tune", "gen-study")
PROFILES: dict[str, tuple[ChatProfile, SessionProfile]] = {
    "wide": (WIDE_CHATS, WIDE_SESSIONS),
    "classic": (CLASSIC_CHATS, CLASSIC_SESSIONS),
    "zenhei": (replace(WIDE_CHATS, look=zenhei_look), replace(WIDE_SESSIONS, look=zenhei_look)),
    "nicknames": (NICKNAME_CHATS, WIDE_SESSIONS),
    "pictures": (PICTURE_CHATS, WIDE_SESSIONS),
    "videos": (VIDEO_CHATS, WIDE_SESSIONS),
    "videos2": (VIDEO2_CHATS, WIDE_SESSIONS),
    "videos3": (VIDEO3_CHATS, WIDE_SESSIONS),
    "lettered": (LETTERED_CHATS, WIDE_SESSIONS),
    "members": (MEMBER_CHATS, WIDE_SESSIONS),
    "texts": (TEXT_CHATS, WIDE_SESSIONS),
    "extras": (EXTRAS_CHATS, WIDE_SESSIONS),
    "lined": (LINED_CHATS, WIDE_SESSIONS),
    "replies": (REPLY_CHATS, WIDE_SESSIONS),
    "stickers": (STICKER_CHATS, WIDE_SESSIONS),
    "bigcards": (BIG_CARD_CHATS, WIDE_SESSIONS),
    "faint": (FAINT_CHATS, WIDE_SESSIONS),
    "quotes": (QUOTE_CHATS, WIDE_SESSIONS),
    "edges": (EDGE_CHATS, WIDE_SESSIONS),
    "shortnames": (SHORT_NAME_CHATS, WIDE_SESSIONS),
}
DEFAULT_PROFILE = "wide"


def profile_names() -> tuple[str, ...]:
    return tuple(PROFILES)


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


def generate_scene(seed: int, profile: str = DEFAULT_PROFILE) -> Scene:
    """The scene of `seed` in `profile` (a key of PROFILES): a chat or a
    session list, its look and content drawn at random."""
    try:
        chats, sessions = PROFILES[profile]
    except (KeyError, TypeError):
        raise ValueError(f"profile must be one of {profile_names()}, not {profile!r}") from None
    rng = random.Random(seed)
    if _is_session_list(rng):
        return random_session_list(rng, scene_key(seed), sessions)
    return random_chat(rng, scene_key(seed), chats)


def chat_scenes(profile: str, seeds: Iterable[int]) -> list[ChatScene]:
    """The scenes of `seeds` drawn in `profile` that are chats (the session
    lists left out)."""
    return [s for s in (generate_scene(seed, profile) for seed in seeds) if isinstance(s, ChatScene)]


def generate_set(name: str, profile: str = DEFAULT_PROFILE) -> list[tuple[int, Scene]]:
    return [(seed, generate_scene(seed, profile)) for seed in set_seeds(name)]
