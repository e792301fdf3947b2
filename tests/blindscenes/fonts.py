"""The three CJK typefaces a scene is drawn in, their sized fonts, and which
characters each face can draw (a character it lacks is left out of the text)."""
from __future__ import annotations

import functools
import unicodedata

from PIL import Image, ImageDraw, ImageFont

FONT_FACES = {
    "Noto Sans CJK SC": "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "WenQuanYi Micro Hei": "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "WenQuanYi Zen Hei": "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
}
FONT_NAMES = tuple(FONT_FACES)

MAX_FACES_IN_COLLECTION = 16
PROBE_SIZE = 24
# A private-use code point that no face maps: what it draws is the face's .notdef.
MISSING_PROBE = "\U0010fffd"
INVISIBLE_CATEGORIES = ("Cc", "Cf", "Mn", "Me", "Zl", "Zp")


@functools.lru_cache(maxsize=None)
def face_index(family: str) -> int:
    """Index of the face named `family` inside its font collection file."""
    path = FONT_FACES[family]
    for index in range(MAX_FACES_IN_COLLECTION):
        try:
            face = ImageFont.truetype(path, PROBE_SIZE, index=index)
        except OSError:
            break
        if face.getname()[0] == family:
            return index
    raise ValueError(f"font family {family!r} is not in {path}")


@functools.lru_cache(maxsize=None)
def font(family: str, size: int) -> ImageFont.FreeTypeFont:
    """The face `family` at `size` pixels per em."""
    return ImageFont.truetype(FONT_FACES[family], size, index=face_index(family),
                              layout_engine=ImageFont.Layout.BASIC)


def _probe_ink(family: str, char: str) -> bytes | None:
    face = font(family, PROBE_SIZE)
    canvas = Image.new("L", (PROBE_SIZE * 3, PROBE_SIZE * 2))
    ImageDraw.Draw(canvas).text((PROBE_SIZE // 2, PROBE_SIZE // 2), char, font=face, fill=255)
    return canvas.tobytes() if canvas.getbbox() else None


@functools.lru_cache(maxsize=None)
def _notdef_ink(family: str) -> bytes | None:
    return _probe_ink(family, MISSING_PROBE)


@functools.lru_cache(maxsize=None)
def can_draw(family: str, char: str) -> bool:
    """Whether `family` has a visible glyph of its own for `char`."""
    if char == " ":
        return True
    if char.isspace() or unicodedata.category(char) in INVISIBLE_CATEGORIES:
        return False
    ink = _probe_ink(family, char)
    return ink is not None and ink != _notdef_ink(family)


def clean(family: str, text: str) -> str:
    """`text` without the characters `family` cannot draw, blanks collapsed."""
    kept = "".join(ch for ch in text if ch.isspace() or can_draw(family, ch))
    return " ".join(kept.split())
