"""File cards: a white card with the file's name and size and a coloured
file icon at its right."""
from __future__ import annotations

import os

from .bubbles import SMALL_SIZE, draw_lines
from .layout import WHOLE, Item, Placed
from .look import ChatLook
from .shapes import polygon_op, rounded_box_op
from .text import ink_of, ink_op

CARD_WIDTH = (220, 260)
CARD_HEIGHT = (64, 84)
NAME_LINE_RATIO = 1.3
NAME_ICON_GAP = 10
NAME_SIZE_GAP = 3
ICON_RADIUS = 3
ICON_FOLD = 0.28
# Icon colour and label by extension.
ICONS = {
    "pdf": ((222, 66, 56), ("PDF", "P")),
    "doc": ((43, 110, 214), ("W",)), "docx": ((43, 110, 214), ("W",)),
    "xls": ((33, 150, 83), ("X",)), "xlsx": ((33, 150, 83), ("X",)),
    "ppt": ((230, 116, 42), ("P",)), "pptx": ((230, 116, 42), ("P",)),
    "zip": ((196, 150, 52), ("ZIP",)), "rar": ((196, 150, 52), ("ZIP", "RAR")),
}
OTHER_ICON = ((150, 156, 166), ("TXT", "?"))
MAX_NAME_LINES = 2


def name_width(look: ChatLook, card_width: int) -> int:
    return card_width - 2 * look.px(look.card_pad) - look.px(look.icon_w) - look.px(NAME_ICON_GAP)


def _icon_ops(look: ChatLook, rect, extension: str, label_pick: float) -> list:
    colour, labels = ICONS.get(extension, OTHER_ICON)
    label = labels[int(label_pick * len(labels)) % len(labels)]
    left, top, right, bottom = rect
    fold = round((right - left) * ICON_FOLD)
    ops = [rounded_box_op(rect, colour, look.px(ICON_RADIUS)),
           polygon_op([(right - fold, top), (right, top), (right, top + fold)], look.card_fill),
           polygon_op([(right - fold, top), (right - fold, top + fold), (right, top + fold)],
                      tuple(min(255, c + 60) for c in colour))]
    ink = ink_of(look.font(15 if len(label) == 1 else 10), label)
    if ink.mask is not None:
        w, h = ink.mask.size
        x = (left + right - w) // 2 - ink.box[0]
        baseline = top + fold // 2 + (bottom - top + fold // 2 - h) // 2 - ink.box[1]
        ops.append(ink_op(ink, (255, 255, 255), x, baseline))
    return ops


class FileContent:
    def __init__(self, look: ChatLook, name_lines: list[str], name: str, size_text: str,
                 card_width: int, card_height: int, label_pick: float):
        self.look = look
        self.name = name
        self.size_text = size_text
        self.label_pick = label_pick
        self.name_size = look.px(look.body_size)
        self.name_inks = [ink_of(look.font(look.body_size), line) for line in name_lines]
        self.size_ink = ink_of(look.font(SMALL_SIZE), size_text)
        self.name_h = round(self.name_size * NAME_LINE_RATIO)
        self.size_h = round(look.px(SMALL_SIZE) * NAME_LINE_RATIO)
        self.pad = look.px(look.card_pad)
        needed = 2 * self.pad + len(name_lines) * self.name_h + look.px(NAME_SIZE_GAP) + self.size_h
        self.width = look.px(card_width)
        self.height = max(look.px(card_height), needed, look.px(look.icon_h) + 2 * self.pad)

    def place(self, x: int, y: int, side: str) -> Placed:
        look = self.look
        rect = (x, y, x + self.width, y + self.height)
        placed = Placed(ops=[rounded_box_op(rect, look.card_fill, look.px(look.card_radius), look.card_border)])
        name_rows = draw_lines(placed, self.name_inks, x + self.pad, y + self.pad, self.name_h, self.name_size,
                               look.body_ink)
        size_top = y + self.pad + len(self.name_inks) * self.name_h + look.px(NAME_SIZE_GAP)
        draw_lines(placed, [self.size_ink], x + self.pad, size_top, self.size_h, look.px(SMALL_SIZE), look.small_ink)
        icon_w, icon_h = look.px(look.icon_w), look.px(look.icon_h)
        icon_top = y + (self.height - icon_h) // 2
        icon = (rect[2] - self.pad - icon_w, icon_top, rect[2] - self.pad, icon_top + icon_h)
        extension = os.path.splitext(self.name)[1].lstrip(".").lower()
        placed.ops.extend(_icon_ops(look, icon, extension, self.label_pick))
        name = "".join(row.text for row in name_rows)
        extras = {"form": "file", "name": name, "size": self.size_text}
        placed.items.append(Item("message", side, f"{name} {self.size_text}", rect, WHOLE, extras))
        return placed
