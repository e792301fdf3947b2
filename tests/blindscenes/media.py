"""Pictures, stickers and videos: no bubble and no tail, a thumbnail at the
bubble column (a sticker straight on the chat background)."""
from __future__ import annotations

import numpy as np
from . import pictures
from .layout import MEDIA, Item, Placed, Row
from .look import ChatLook
from .shapes import disc_op, mask_op, polygon_op, rounded_mask, translucent_box_op
from .text import Ink, ink_of, ink_op

MAKERS = {
    "photo": pictures.photo,
    "document": pictures.document,
    "screenshot": pictures.app_screen,
    "product": pictures.light_product,
}
CAPTION_BAND_ALPHA = 150
CAPTION_MARGIN = 6
PLAY_RING = 2
PLAY_DISC_ALPHA = 120
BADGE_ALPHA = 140
BADGE_PAD_X = 5
BADGE_PAD_Y = 2
MIN_PLAY_MARK = 20
STICKER_OUTLINE = 3


def thumbnail_op(rect, maker: str, seed: int, radius: int):
    """Pastes a picture made when painted, with rounded corners."""
    left, top, right, bottom = rect

    def paint(canvas, dy):
        width, height = right - left, bottom - top
        picture = MAKERS[maker](width, height, np.random.default_rng(seed))
        canvas.paste(picture, (left, top + dy, right, bottom + dy), rounded_mask(width, height, radius))
    return paint


class PictureContent:
    """A picture; with a caption, the caption is printed near its bottom."""

    def __init__(self, look: ChatLook, maker: str, width: int, height: int, seed: int,
                 caption: Ink | None = None, caption_on_band: bool = True, caption_colour=(255, 255, 255)):
        self.look = look
        self.maker = maker
        self.width, self.height = width, height
        self.seed = seed
        self.caption = caption
        self.caption_on_band = caption_on_band
        self.caption_colour = caption_colour

    def place(self, x: int, y: int, side: str) -> Placed:
        look = self.look
        rect = (x, y, x + self.width, y + self.height)
        radius = look.px(look.picture_radius)
        placed = Placed(ops=[thumbnail_op(rect, self.maker, self.seed, radius)])
        extras = {"content": self.maker, "caption": ""}
        if self.caption is not None and self.caption.mask is not None:
            ink = self.caption
            margin = look.px(CAPTION_MARGIN)
            baseline = rect[3] - margin - ink.box[3]
            pen_x = x + (self.width - (ink.box[2] - ink.box[0])) // 2 - ink.box[0]
            if self.caption_on_band:
                band_top = baseline + ink.box[1] - margin
                corners = rounded_mask(self.width, self.height, radius).crop((0, band_top - y, self.width, self.height))
                band = corners.point(lambda v: v * CAPTION_BAND_ALPHA // 255)
                placed.ops.append(mask_op(x, band_top, band, (0, 0, 0)))
            placed.ops.append(ink_op(ink, self.caption_colour, pen_x, baseline))
            placed.rows.append(Row(ink.text, ink.at(pen_x, baseline)))
            extras["caption"] = ink.text
        placed.items.append(Item("image", side, "图片", rect, MEDIA, extras))
        return placed


class StickerContent:
    def __init__(self, look: ChatLook, size: int, seed: int):
        self.look = look
        self.width = self.height = size
        self.seed = seed

    def place(self, x: int, y: int, side: str) -> Placed:
        rect = (x, y, x + self.width, y + self.height)
        outline = max(1, self.look.px(STICKER_OUTLINE))

        def paint(canvas, dy):
            art = pictures.sticker(self.width, np.random.default_rng(self.seed), outline)
            canvas.paste(art, (x, y + dy), art)
        return Placed(ops=[paint], items=[Item("image", side, "图片", rect, MEDIA, {"content": "sticker", "caption": ""})])


class VideoContent:
    def __init__(self, look: ChatLook, maker: str, width: int, height: int, seed: int, duration: str,
                 mark_share: float, ring: bool, pill: bool, inset: int, badge_size: int):
        self.look = look
        self.maker = maker
        self.width, self.height = width, height
        self.seed = seed
        self.duration = duration
        self.mark = max(look.px(MIN_PLAY_MARK), round(mark_share * min(width, height)))
        self.ring = ring
        self.pill = pill
        self.inset = look.px(inset)
        self.badge = ink_of(look.font(badge_size), duration)

    def _play_mark(self, placed: Placed, rect):
        look = self.look
        cx, cy = (rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2
        radius = self.mark / 2
        if self.ring:
            placed.ops.append(disc_op(cx, cy, radius, (255, 255, 255), ring=look.px(PLAY_RING)))
        else:
            placed.ops.append(disc_op(cx, cy, radius, (0, 0, 0), alpha=PLAY_DISC_ALPHA))
        side = radius * 0.8
        placed.ops.append(polygon_op([(cx - side * 0.35, cy - side / 2), (cx + side * 0.55, cy),
                                      (cx - side * 0.35, cy + side / 2)], (255, 255, 255)))

    def place(self, x: int, y: int, side: str) -> Placed:
        look = self.look
        rect = (x, y, x + self.width, y + self.height)
        placed = Placed(ops=[thumbnail_op(rect, self.maker, self.seed, look.px(look.picture_radius))])
        self._play_mark(placed, rect)
        ink = self.badge
        pad_x, pad_y = look.px(BADGE_PAD_X), look.px(BADGE_PAD_Y)
        pen_x = rect[2] - self.inset - pad_x - ink.box[2]
        baseline = rect[3] - self.inset - pad_y - ink.box[3]
        ink_rect = ink.at(pen_x, baseline)
        if self.pill:
            pill = (ink_rect[0] - pad_x, ink_rect[1] - pad_y, ink_rect[2] + pad_x, ink_rect[3] + pad_y)
            placed.ops.append(translucent_box_op(pill, (0, 0, 0), BADGE_ALPHA, (pill[3] - pill[1]) // 2))
        else:
            shadow = max(1, look.px(1))
            placed.ops.append(ink_op(ink, (20, 20, 20), pen_x + shadow, baseline + shadow))
        placed.ops.append(ink_op(ink, (255, 255, 255), pen_x, baseline))
        placed.rows.append(Row(ink.text, ink_rect))
        extras = {"duration": self.duration, "content": self.maker}
        placed.items.append(Item("video", side, f"视频 {self.duration}", rect, MEDIA, extras))
        return placed
