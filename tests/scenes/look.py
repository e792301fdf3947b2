"""A scene's look: its display scale and its font face.

Every size of `style` (a font size, a margin, a bubble's padding) is drawn
times the display scale, rounded to whole pixels: at scale 1.0 a scene
draws exactly the sizes `style` names.  Colours and ratios do not scale.
Text is measured and wrapped in the scene's face.
"""
from __future__ import annotations

from dataclasses import dataclass, fields

from PIL import ImageFont

from . import fonts, style

MIN_SCALE, MAX_SCALE = 1.0, 2.5


def check_scale(scale: float) -> None:
    if not MIN_SCALE <= scale <= MAX_SCALE:
        raise ValueError(f"scale must be within {MIN_SCALE}..{MAX_SCALE}, not {scale}")


def check_face(family: str) -> None:
    if family not in fonts.KNOWN_FACES:
        raise ValueError(f"font must be one of {fonts.KNOWN_FACES}, not {family!r}")


@dataclass(frozen=True)
class BubbleShape:
    """A text bubble's shape in px at 100 %: the pitch of its text lines, its
    paddings, its corner radius and its tail.  A size left None is the
    client's own (that of `style`); clients and themes draw others."""

    BODY_LINE_HEIGHT: int | None = None
    BUBBLE_PAD_X: int | None = None
    BUBBLE_PAD_Y: int | None = None
    BUBBLE_RADIUS: int | None = None
    TAIL_TOP: int | None = None
    TAIL_WIDTH: int | None = None
    TAIL_HEIGHT: int | None = None

    def __post_init__(self) -> None:
        for f in fields(self):
            value = getattr(self, f.name)
            if value is not None and (not isinstance(value, int) or isinstance(value, bool) or value < 0):
                raise ValueError(f"{f.name} must be a size of 0 px or more, not {value!r}")
        if self.BODY_LINE_HEIGHT is not None and self.BODY_LINE_HEIGHT < style.BODY_FONT:
            raise ValueError(f"BODY_LINE_HEIGHT must hold the body font ({style.BODY_FONT} px), "
                             f"not {self.BODY_LINE_HEIGHT}")

    def size(self, name: str) -> int:
        """The size `name` at 100 %: the shape's own, else the style's."""
        value = getattr(self, name)
        return getattr(style, name) if value is None else value


DEFAULT_SHAPE = BubbleShape()
_SHAPE_SIZES = frozenset(f.name for f in fields(BubbleShape))


@dataclass(frozen=True)
class Look:
    """Sizes at one display scale (`look.BODY_FONT` is style.BODY_FONT scaled,
    a bubble's sizes those of `shape` scaled) and text measured in one face."""

    scale: float = 1.0
    face: str = fonts.FONT_FAMILY
    shape: BubbleShape = DEFAULT_SHAPE

    def px(self, value: float) -> int:
        """`value` px at 100 % as whole pixels at this scale."""
        return int(round(value * self.scale))

    def __getattr__(self, name: str) -> int:
        if name.startswith("_"):
            raise AttributeError(name)
        value = self.shape.size(name) if name in _SHAPE_SIZES else getattr(style, name)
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
