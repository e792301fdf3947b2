"""The items a chat is laid out from: text rows, truth items and blocks.

A block is one entry of the list (a message with its nickname row and avatar,
a time row, a notice, a session row). Everything in a block is in block
coordinates: x as in the view, y from the block's top."""
from __future__ import annotations

from dataclasses import dataclass, field

from .model import Rect

# How a truth item survives the view's edges.
WHOLE = "whole"     # counts only when it shows whole
LINES = "lines"     # keeps the lines whose ink shows whole
MEDIA = "media"     # keeps what shows, if tall enough


@dataclass
class Row:
    text: str
    rect: Rect


@dataclass
class Item:
    kind: str
    side: str
    text: str
    rect: Rect
    policy: str = WHOLE
    extras: dict = field(default_factory=dict)
    lines: list[Row] = field(default_factory=list)
    sender: Item | None = None   # the nickname row that names this message


@dataclass
class Placed:
    """Paint steps and what they hold (truth items, text rows)."""

    ops: list = field(default_factory=list)
    items: list[Item] = field(default_factory=list)
    rows: list[Row] = field(default_factory=list)

    def add(self, other: Placed) -> Placed:
        self.ops.extend(other.ops)
        self.items.extend(other.items)
        self.rows.extend(other.rows)
        return self


@dataclass
class Block:
    speaker: str          # "center", "right" or "left:<member>": who the gaps look at
    height: int
    placed: Placed
    top: int = 0


def union(rects) -> Rect:
    rects = list(rects)
    return (min(r[0] for r in rects), min(r[1] for r in rects),
            max(r[2] for r in rects), max(r[3] for r in rects))


def shift(rect: Rect, dx: int, dy: int) -> Rect:
    return (rect[0] + dx, rect[1] + dy, rect[2] + dx, rect[3] + dy)


def paint_blocks(canvas, blocks: list[Block], offset: int) -> None:
    """Draws every block that reaches into the view; chat y = 0 at `offset`."""
    for block in blocks:
        dy = block.top + offset
        if dy >= canvas.height or dy + block.height <= 0:
            continue
        for op in block.placed.ops:
            op(canvas, dy)
