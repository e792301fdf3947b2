"""Lines of text: drawing one with the exact box of its ink, and wrapping."""
from __future__ import annotations

import re
from dataclasses import dataclass

from PIL import Image, ImageDraw, ImageFont

from .model import Rect

INK_MARGIN = 4
# Where the ink of a Chinese line sits: its middle stands this share of the em
# above the baseline; a line centred in its slot puts that middle at the slot's middle.
INK_MIDDLE_ABOVE_BASELINE = 0.36
# Latin words (and numbers, URLs) keep together; every other character stands alone.
WRAP_TOKENS = re.compile(r"[\x21-\x7e]+| +|.")
# Punctuation that never starts a line: the character before it moves down with it.
NO_LINE_START = frozenset("，。！？、；：）】」』”’…,.!?;:)")


@dataclass(frozen=True)
class Ink:
    """A rendered line: its mask and ink box relative to the pen (left, baseline)."""

    text: str
    mask: Image.Image | None
    box: Rect
    advance: int

    def at(self, x: int, baseline: int) -> Rect:
        left, top, right, bottom = self.box
        return (x + left, baseline + top, x + right, baseline + bottom)


def ink_of(face: ImageFont.FreeTypeFont, text: str) -> Ink:
    advance = round(face.getlength(text)) if text else 0
    if not text.strip():
        return Ink(text, None, (0, 0, 0, 0), advance)
    left, top, right, bottom = face.getbbox(text, anchor="ls")
    pen = (INK_MARGIN - left, INK_MARGIN - top)
    canvas = Image.new("L", (right - left + 2 * INK_MARGIN, bottom - top + 2 * INK_MARGIN))
    ImageDraw.Draw(canvas).text(pen, text, font=face, fill=255, anchor="ls")
    box = canvas.getbbox()
    if box is None:
        return Ink(text, None, (0, 0, 0, 0), advance)
    relative = (box[0] - pen[0], box[1] - pen[1], box[2] - pen[0], box[3] - pen[1])
    return Ink(text, canvas.crop(box), relative, advance)


def ink_op(ink: Ink, colour, x: int, baseline: int):
    """A paint step drawing `ink` with its pen at (x, baseline) of the block."""
    rect = ink.at(x, baseline)

    def paint(canvas, dy):
        if ink.mask is not None:
            canvas.paste(colour, (rect[0], rect[1] + dy, rect[2], rect[3] + dy), ink.mask)
    return paint


def baseline_in_slot(slot_top: int, slot_height: int, size: int) -> int:
    """The baseline that centres a line of `size` px in a slot."""
    return slot_top + round(slot_height / 2 + INK_MIDDLE_ABOVE_BASELINE * size)


def wrap(text: str, face: ImageFont.FreeTypeFont, max_width: float) -> list[str]:
    """Greedy wrapping: Chinese at any character (but no closing punctuation
    at a line's start), Latin words at blanks where they fit, a word longer
    than a line broken between its characters."""
    lines: list[str] = []
    line = ""
    for token in WRAP_TOKENS.findall(text):
        if token.isspace():
            line = line + " " if line else line
            continue
        if face.getlength(line + token) <= max_width:
            line += token
            continue
        carried = ""
        if token[0] in NO_LINE_START and len(line) > 1 and not line[-1].isascii():
            line, carried = line[:-1], line[-1]
        if line.strip():
            lines.append(line.rstrip())
        line = carried
        for char in token:
            if line and face.getlength(line + char) > max_width:
                lines.append(line)
                line = ""
            line += char
    if line.strip():
        lines.append(line.rstrip())
    return lines


def collapse_blanks(text: str) -> str:
    return " ".join(text.split())
