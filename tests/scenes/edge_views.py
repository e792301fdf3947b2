"""The edges draw: the wide draw's chats seen through a scroll that puts
one of their items on the view's top or bottom edge, as a scrolled client
shows them:

- a voice turned into text, its bubble whole above the bottom edge and its
  transcript cut by it (a voice message that does not show whole);
- a text message or a file card whose lower part the bottom edge cuts,
  through a line's glyphs or through the bubble's padding under its lines;
- a received text message whose upper lines the top edge cuts, its last
  line or two showing (whole or cut through their glyphs);
- a file card whose upper part the top edge cuts, its size line showing.

The truth keeps what shows whole (see `viewport`).  The choice of the item
and of the cut has its own draw (`_own_draw`), so the wide draw's scenes
of a seed keep their content; only their scroll moves.
"""
from __future__ import annotations

import dataclasses
import random
from dataclasses import replace

from .chat import _layout, page_height
from .look import Look
from .media import TRANSCRIPT_GAP
from .model import ChatScene, File, Text, Voice
from .random_chats import WIDE_CHATS, WIDE_ENTRY_WEIGHTS, _own_draw

EDGE_ENTRY_WEIGHTS = {**WIDE_ENTRY_WEIGHTS, "voice_transcript": 8, "file": 8}
CUT_SHARE = 0.8          # of the scrolled chats: one item put on the view's edge
EDGE_ROOM = 2            # px at 100 %: a cut leaves at least this much on either side of it
LINES_SHOWN = (0.5, 2.2)  # a top cut leaves this many of a message's last lines (and the padding under them)
CARD_SHOWN = (20, 50)    # px at 100 % of a file card's lower part a top cut leaves


def _entry_places(scene: ChatScene) -> list[tuple[int, int, int]]:
    """(entry index, top, height) on the page of every entry's own block
    (its nickname row and avatar left out)."""
    m = Look(scene.scale, scene.font, scene.shape)
    out = []
    for i in range(len(scene.entries)):
        top, block = _layout(dataclasses.replace(scene, entries=scene.entries[:i + 1]))[-1]
        out.append((i, m.TOP_PADDING + top, block.height))
    return out


def _cuts(scene: ChatScene, index: int, top: int, h: int, m: Look) -> list[tuple[str, int, int]]:
    """The cuts the entry takes: (edge, the lowest and the highest page row
    the edge may stand at)."""
    entry = scene.entries[index]
    room = m.px(EDGE_ROOM)
    if isinstance(entry, Voice) and entry.transcript:
        under = top + m.BODY_LINE_HEIGHT + 2 * m.BUBBLE_PAD_Y + m.px(TRANSCRIPT_GAP)
        return [("bottom", under + room, top + h - room)]
    if isinstance(entry, Text):
        cuts = [("bottom", top + m.BUBBLE_PAD_Y + room, top + h - room)]
        if entry.side == "left":
            lowest = top + h - m.BUBBLE_PAD_Y
            cuts.append(("top", max(top + room, lowest - round(LINES_SHOWN[1] * m.BODY_LINE_HEIGHT)),
                         max(top + room, lowest - round(LINES_SHOWN[0] * m.BODY_LINE_HEIGHT))))
        return cuts
    if isinstance(entry, File):
        return [("bottom", top + m.px(CARD_SHOWN[0]), top + h - room),
                ("top", max(top + room, top + h - m.px(CARD_SHOWN[1])), top + h - m.px(CARD_SHOWN[0]))]
    return []


def _edge_view(scene: ChatScene, rng: random.Random) -> ChatScene:
    """The scrolled chat seen so that one of its voices, text messages or
    file cards stands on the view's top or bottom edge, cut by it."""
    if scene.scroll is None or scene.height is None:
        return scene
    own = _own_draw(rng, "edge-cut")
    if own.random() >= CUT_SHARE:
        return scene
    m = Look(scene.scale, scene.font, scene.shape)
    most = page_height(scene) - scene.height
    options = []
    for index, top, h in _entry_places(scene):
        for edge, low, high in _cuts(scene, index, top, h, m):
            scrolls = range(low, high + 1) if edge == "top" else range(low - scene.height, high - scene.height + 1)
            scrolls = [s for s in scrolls if 0 <= s <= most]
            if scrolls:
                options.append(scrolls)
    if not options:
        return scene
    return dataclasses.replace(scene, scroll=own.choice(own.choice(options)))


EDGE_CHATS = replace(WIDE_CHATS, weights=EDGE_ENTRY_WEIGHTS, view=_edge_view)
