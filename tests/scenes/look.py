"""A scene's look: its display scale and its font face.

Every size of `style` (a font size, a margin, a bubble's padding) is drawn
times the display scale, rounded to whole pixels: at scale 1.0 a scene
draws exactly the sizes `style` names.  Colours and ratios do not scale.
Text is measured and wrapped in the scene's face.
"""
from __future__ import annotations

from dataclasses import dataclass

from PIL import ImageFont

from . import fonts, style

MIN_SCALE, MAX_SCALE = 1.0, 2.5


def check_scale(scale: float) -> None:
    if not MIN_SCALE <= scale <= MAX_SCALE:
        raise ValueError(f"scale must be within {MIN_SCALE}..{MAX_SCALE}, not {scale}")


def check_face(family: str) -> None:
    if family not in fonts.FACE_NAMES:
        raise ValueError(f"font must be one of {fonts.FACE_NAMES}, not {family!r}")


@dataclass(frozen=True)
class Look:
    """Sizes at one display scale (`look.BODY_FONT` is style.BODY_FONT scaled)
    and text measured in one face."""

    scale: float = 1.0
    face: str = fonts.FONT_FAMILY

    def px(self, value: float) -> int:
        """`value` px at 100 % as whole pixels at this scale."""
        return int(round(value * self.scale))

    def __getattr__(self, name: str) -> int:
        if name.startswith("_"):
            raise AttributeError(name)
        value = getattr(style, name)
        if not isinstance(value, int) or isinstance(value, bool):
            raise AttributeError(f"style.{name} is no size in pixels")
        return self.px(value)

    # --- text in the scene's face -----------------------------------------------
    def font(self, size: int) -> ImageFont.FreeTypeFont:
        return fonts.font(size, self.face)

    def text_width(self, text: str, size: int) -> int:
        return fonts.text_width(text, size, self.face)

    def line_box_height(self, size: int) -> int:
        return fonts.line_box_height(size, self.face)

    def wrap(self, text: str, size: int, max_width: int) -> list[str]:
        return fonts.wrap_text(text, size, max_width, self.face)


DEFAULT_LOOK = Look()
