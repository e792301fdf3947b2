"""Small fixtures shared by the bubble and crop-OCR tests: synthetic
screenshots, records, and a scripted OCR engine that counts its calls."""
from __future__ import annotations

import numpy as np

from kestrix import chatlens as cl

CHAT_BG_BGR = (237, 237, 237)
WHITE = (255, 255, 255)
GREEN_BGR = (105, 236, 149)       # the client's own green bubble
PALE_BLUE_BGR = (255, 228, 204)   # the enterprise client's own bubble


def canvas(h: int, w: int, colour=CHAT_BG_BGR) -> np.ndarray:
    """An H x W BGR screenshot of one colour."""
    img = np.empty((h, w, 3), np.uint8)
    img[:, :] = colour
    return img


def paint(img: np.ndarray, rect, colour) -> np.ndarray:
    x1, y1, x2, y2 = rect
    img[y1:y2, x1:x2] = colour
    return img


def texture(img: np.ndarray, rect, seed: int = 0) -> np.ndarray:
    """Photo-like noise in a rect (strong local variance)."""
    x1, y1, x2, y2 = rect
    rng = np.random.default_rng(seed)
    img[y1:y2, x1:x2] = rng.integers(0, 256, size=(y2 - y1, x2 - x1, 3), dtype=np.uint8)
    return img


def box(text, x1, y1, x2, y2, score=0.9):
    return cl.OcrBox(text=text, score=score, x1=float(x1), y1=float(y1), x2=float(x2), y2=float(y2))


def item(name, kind="message", side="left", rect=(0, 0, 0, 0), **kw):
    kw.setdefault("class_name", "Vodizu::ChatTextItemView")
    return cl.PseudoItem(name=name, kind=kind, side=side, rect=tuple(rect), **kw)


def row(text, x1=0, y1=0, x2=20, y2=10, score=0.95):
    """One engine row: four corner points, the text, the score."""
    return [[[x1, y1], [x2, y1], [x2, y2], [x1, y2]], text, score]


class ScriptedEngine:
    """Stands in for the OCR engine: each call returns the next scripted reply.

    A reply is a list of rows (answered as (rows, elapsed)), an exception
    instance (raised), or any other object (answered as it is).  After the
    script runs out the last reply repeats.  Every image it was given is
    kept, so tests can see the crop's size and channel order.
    """

    def __init__(self, *replies):
        self.replies = list(replies) or [[]]
        self.images: list[np.ndarray] = []

    @property
    def calls(self) -> int:
        return len(self.images)

    def __call__(self, image):
        self.images.append(np.array(image, copy=True))
        reply = self.replies[min(len(self.images), len(self.replies)) - 1]
        if isinstance(reply, BaseException):
            raise reply
        if isinstance(reply, list):
            return reply, 0.01
        return reply


def texts(items) -> list[str]:
    return [it.name for it in items]
