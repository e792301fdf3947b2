"""The drawing surface of one scene and the text primitives on it."""
from __future__ import annotations

from typing import Any

from PIL import Image, ImageDraw

from . import style
from .look import DEFAULT_LOOK, Look
from .model import ChatScene, Origin, Rect, RenderedScene, TextBox, Truth
from .style import DEFAULT_PALETTE, RGB, BubbleStyle, Palette


class Canvas:
    """An RGB image being drawn, with the scene's width, theme, palette, origin and look.

    `side_margin` is the view edge to a bubble's body: the look's side
    margin, or with `avatar_room` (the avatar's margin, size and gap at
    100 %) room for the avatars beside the messages.
    """

    def __init__(self, width: int, height: int, background: RGB, *,
                 origin: Origin = (0, 0), theme: str = "wechat", avatars: bool = False,
                 look: Look = DEFAULT_LOOK, avatar_room: int | None = None,
                 palette: Palette = DEFAULT_PALETTE) -> None:
        self.image = Image.new("RGB", (width, height), background)
        self.draw = ImageDraw.Draw(self.image)
        self.width = width
        self.height = height
        self.origin = origin
        self.theme = theme
        self.palette = palette
        self.text_boxes: list[TextBox] = []
        self.look = look
        if avatars and avatar_room is None:
            avatar_room = style.CHAT_AVATAR_MARGIN + style.CHAT_AVATAR_SIZE + style.CHAT_AVATAR_GAP
        self.side_margin = look.px(avatar_room) if avatars else look.SIDE_MARGIN

    def bubble_style(self, side: str) -> BubbleStyle:
        """The colours of a bubble on `side` in this scene's palette and theme."""
        return self.palette.bubble(side, self.theme)

    # --- coordinates ----------------------------------------------------------
    def to_screen(self, rect: Rect) -> Rect:
        ox, oy = self.origin
        x1, y1, x2, y2 = rect
        return (int(x1) + ox, int(y1) + oy, int(x2) + ox, int(y2) + oy)

    def truth(self, kind: str, side: str, text: str, rect: Rect, *,
              sender: str = "", **extras: Any) -> Truth:
        return Truth(kind, side, sender, text, self.to_screen(rect), dict(extras))

    def rendered(self, key: str, truth: list[Truth]) -> RenderedScene:
        """The finished scene: the image, its truth and every line of text drawn."""
        return RenderedScene(key, self.image, tuple(truth), self.origin, tuple(self.text_boxes))

    def record_text(self, text: str, rect: Rect) -> None:
        """Note a line of text drawn at `rect` (local pixels) that a reader would read."""
        if text.strip():
            self.text_boxes.append(TextBox(text, tuple(int(v) for v in rect)))

    def column_x(self, side: str, width: int) -> int:
        """Left x of a block `width` wide hugging the left or right column."""
        if side == "left":
            return self.side_margin
        return self.width - self.side_margin - width

    # --- text -----------------------------------------------------------------
    def text(self, x: int, line_top: int, text: str, size: int, fill: RGB, *,
             line_height: int | None = None, record: bool = True) -> Rect:
        """Draw one line whose line box starts at `line_top`; returns its ink rect.

        With `line_height` the glyphs are centred vertically in a line box of
        that height, else the line box is the font's own.
        """
        y = self._glyph_top(line_top, size, line_height)
        self.draw.text((x, y), text, font=self.look.font(size), fill=fill, anchor="la")
        rect = self.text_rect(x, line_top, text, size, line_height=line_height)
        if record:
            self.record_text(text, rect)
        return rect

    def text_rect(self, x: int, line_top: int, text: str, size: int, *, line_height: int | None = None) -> Rect:
        """The ink rect that `text` would return for the line, drawing nothing."""
        y = self._glyph_top(line_top, size, line_height)
        return tuple(int(v) for v in self.draw.textbbox((x, y), text, font=self.look.font(size), anchor="la"))

    def _glyph_top(self, line_top: int, size: int, line_height: int | None) -> int:
        box_h = self.look.line_box_height(size)
        return line_top + ((line_height - box_h) // 2 if line_height else 0)

    def text_lines(self, x: int, top: int, lines: list[str], size: int, fill: RGB,
                   line_height: int) -> Rect:
        """Draw lines one below the other; returns the union of their ink rects."""
        rects = [self.text(x, top + i * line_height, line, size, fill, line_height=line_height)
                 for i, line in enumerate(lines) if line]
        return union_rect(rects)

    def centred_text_lines(self, top: int, lines: list[str], size: int, fill: RGB,
                           line_height: int) -> Rect:
        """Draw lines centred on the view's middle; returns their ink rect."""
        rects = []
        for i, line in enumerate(lines):
            rects.append(self.text(self._centred_x(line, size), top + i * line_height, line, size, fill,
                                   line_height=line_height))
        return union_rect(rects)

    def centred_lines_rect(self, top: int, lines: list[str], size: int, line_height: int) -> Rect:
        """The ink rect that `centred_text_lines` would return, drawing nothing."""
        return union_rect([self.text_rect(self._centred_x(line, size), top + i * line_height, line, size,
                                          line_height=line_height) for i, line in enumerate(lines)])

    def _centred_x(self, line: str, size: int) -> int:
        return (self.width - self.look.text_width(line, size)) // 2


def scene_canvas(scene: ChatScene, height: int, look: Look, origin: Origin | None = None) -> Canvas:
    """An empty canvas of a chat scene's width, in its background, theme,
    palette and avatar room (at the scene's origin unless `origin` is given)."""
    return Canvas(scene.width, height, scene.palette.background,
                  origin=scene.origin if origin is None else origin, theme=scene.theme,
                  avatars=scene.avatars, look=look, avatar_room=scene.avatar_look.room,
                  palette=scene.palette)


def union_rect(rects: list[Rect]) -> Rect:
    if not rects:
        raise ValueError("union of no rects")
    return (min(r[0] for r in rects), min(r[1] for r in rects),
            max(r[2] for r in rects), max(r[3] for r in rects))
