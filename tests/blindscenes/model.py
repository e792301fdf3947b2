"""What a rendered scene hands on: the screenshot, its items and its text rows."""
from __future__ import annotations

from dataclasses import dataclass, field

from PIL import Image

Rect = tuple[int, int, int, int]  # left, top, right, bottom (right and bottom exclusive)


@dataclass(frozen=True)
class BlindTruth:
    """One item a reader sees: rect in screen pixels (image pixels + origin)."""

    kind: str
    side: str
    sender: str
    text: str
    rect: Rect
    extras: dict = field(default_factory=dict)


@dataclass(frozen=True)
class BlindRow:
    """One drawn line of text, with the box of its ink in image pixels."""

    text: str
    rect: Rect


@dataclass(frozen=True)
class BlindScene:
    """A rendered screenshot with its ground truth.

    `dropped` holds the items that the view's edges cut so that they count as
    no item (their whole rect, screen pixels, reaching past the view)."""

    key: str
    image: Image.Image
    origin: tuple[int, int]
    truth: tuple[BlindTruth, ...]
    rows: tuple[BlindRow, ...]
    info: dict
    dropped: tuple[BlindTruth, ...] = ()
