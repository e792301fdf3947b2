"""Session lists: the column of conversations with avatar, title, preview,
time, unread badge and mute mark, pinned and selected rows, and a folded row
of pinned chats at the top in some scenes."""
from __future__ import annotations

import random
from dataclasses import dataclass

from PIL import Image

from . import fonts, vocab_people, vocab_talk, vocab_things
from .frame import tile_op
from .layout import WHOLE, Block, Item, Placed, Row
from .look import Scaled
from .people import tile_image
from .plan import Plan
from .shapes import disc_op, polygon_op, rounded_box_op
from .text import Ink, ink_of, ink_op

ELLIPSIS = "…"
BADGE_RED = (250, 81, 81)
FOLDED_SHARE = 0.35
SELECTED_SHARE = 0.6
UNREAD_SHARE = 0.3
MUTED_SHARE = 0.2
MANY_UNREAD_SHARE = 0.08
MAX_PINNED = 3


@dataclass
class SessionLook(Scaled):
    scale: float
    width: int
    family: str
    background: tuple
    pinned_fill: tuple
    selected_fill: tuple
    title_ink: tuple
    preview_ink: tuple
    time_ink: tuple
    mute_ink: tuple
    row_h: int
    avatar: int
    avatar_left: int
    avatar_radius: int
    letter_tiles: bool
    title_gap: int
    title_top: int
    title_size: int
    preview_size: int
    time_size: int
    right_margin: int
    folded_h: int

    @property
    def text_left(self) -> int:
        return self.px(self.avatar_left + self.avatar + self.title_gap)


def session_look(plan: Plan, rng: random.Random) -> SessionLook:
    base = rng.randint(244, 250)
    pinned = base - rng.randint(10, 16)
    selected = (rng.randint(200, 215),) * 3 if rng.random() < 0.6 else (rng.randint(205, 215), rng.randint(232, 240),
                                                                         rng.randint(208, 218))
    return SessionLook(
        scale=plan.scale, width=plan.width, family=plan.family,
        background=(base,) * 3, pinned_fill=(pinned,) * 3, selected_fill=selected,
        title_ink=(rng.randint(15, 45),) * 3, preview_ink=(rng.randint(140, 170),) * 3,
        time_ink=(rng.randint(160, 180),) * 3, mute_ink=(rng.randint(170, 195),) * 3,
        row_h=rng.randint(60, 72), avatar=rng.randint(36, 44), avatar_left=rng.randint(10, 14),
        avatar_radius=rng.randint(0, 4), letter_tiles=rng.random() < 0.5, title_gap=rng.randint(8, 12),
        title_top=rng.randint(10, 14), title_size=rng.randint(13, 15), preview_size=rng.randint(11, 13),
        time_size=rng.randint(10, 12), right_margin=rng.randint(10, 14), folded_h=rng.randint(44, 52),
    )


def _ink_top_at(ink: Ink, top: int) -> int:
    """The baseline that puts a Chinese line's ink top near `top`."""
    return top - ink.box[1]


def _elide(face, text: str, room: int) -> str:
    if face.getlength(text) <= room:
        return text
    while text and face.getlength(text + ELLIPSIS) > room:
        text = text[:-1]
    return text.rstrip() + ELLIPSIS


def _title(rng: random.Random, family: str) -> str:
    form = rng.randrange(4)
    if form == 0:
        title = rng.choice(vocab_people.GROUP_NAMES)
    elif form == 1:
        title = f"{vocab_people.short_company(rng)}-{vocab_people.chinese_name(rng)}"
    else:
        title = vocab_people.nickname(rng)
    return fonts.clean(family, title)


def _preview(rng: random.Random, family: str) -> str:
    form = rng.randrange(5)
    if form == 0:
        text = vocab_things.preview_tag(rng)
    elif form == 1:
        text = f"[文件] {vocab_things.file_name(rng)}"
    elif form == 2:
        text = f"{vocab_people.chinese_name(rng)}: {rng.choice((vocab_talk.short_reply(rng), vocab_talk.sentence(rng)))}"
    else:
        text = vocab_talk.sentence(rng)
    return fonts.clean(family, text)


def _bell_ops(look: SessionLook, right: int, bottom: int) -> tuple[list, int]:
    """A small bell with a slash across it, its bottom-right at (right, bottom)."""
    size = look.px(13)
    left, top = right - size, bottom - size
    ink = look.mute_ink
    ops = [rounded_box_op((left + size // 5, top + size // 8, right - size // 5, top + size * 3 // 4), ink, size // 3),
           rounded_box_op((left + size // 10, top + size * 5 // 8, right - size // 10, top + size * 3 // 4), ink, 0),
           disc_op(left + size / 2, top + size * 0.85, size / 8, ink)]
    stroke = max(1, look.px(1.2))
    ops.append(polygon_op([(left, top + stroke), (left + stroke, top), (right, bottom - stroke),
                           (right - stroke, bottom)], ink))
    return ops, size


def _badge_ops(look: SessionLook, placed: Placed, count_text: str, corner_x: int, corner_y: int):
    ink = ink_of(look.font(10), count_text)
    height = look.px(17)
    width = max(height, ink.box[2] - ink.box[0] + look.px(9))
    box = (corner_x - width // 2, corner_y - height // 2, corner_x - width // 2 + width, corner_y - height // 2 + height)
    placed.ops.append(rounded_box_op(box, BADGE_RED, height // 2))
    x = (box[0] + box[2] - (ink.box[2] - ink.box[0])) // 2 - ink.box[0]
    baseline = (box[1] + box[3] - (ink.box[3] - ink.box[1])) // 2 - ink.box[1]
    placed.ops.append(ink_op(ink, (255, 255, 255), x, baseline))
    placed.rows.append(Row(count_text, ink.at(x, baseline)))


class SessionRows:
    def __init__(self, look: SessionLook, rng: random.Random):
        self.look = look
        self.rng = rng
        self.title_face = look.font(look.title_size)
        self.preview_face = look.font(look.preview_size)
        self.time_face = look.font(look.time_size)
        self.titles: set[str] = set()

    def tile(self, title: str) -> Image.Image:
        look = self.look
        return tile_image(look.family, look.px(look.avatar), look.letter_tiles, title, self.rng.getrandbits(32))

    def _line(self, placed: Placed, face, text: str, colour, x: int, top: int) -> Row:
        ink = ink_of(face, text)
        baseline = _ink_top_at(ink_of(face, "国"), top)
        placed.ops.append(ink_op(ink, colour, x, baseline))
        row = Row(text, ink.at(x, baseline))
        placed.rows.append(row)
        return row

    def row(self, pinned: bool, selected: bool) -> Block:
        look, rng = self.look, self.rng
        px = look.px
        height = px(look.row_h)
        fill = look.selected_fill if selected else (look.pinned_fill if pinned else look.background)
        placed = Placed(ops=[rounded_box_op((0, 0, look.width, height), fill, 0)])
        time_text = vocab_things.session_time(rng)
        time_ink = ink_of(self.time_face, time_text)
        right = look.width - px(look.right_margin)
        title_room = right - time_ink.advance - px(8) - look.text_left
        while True:
            title = _title(rng, look.family)
            if title and title not in self.titles and self.title_face.getlength(title) <= title_room:
                self.titles.add(title)
                break
        avatar = px(look.avatar)
        avatar_top = (height - avatar) // 2
        placed.ops.append(tile_op(self.tile(title), px(look.avatar_left), avatar_top, px(look.avatar_radius)))
        title_top = px(look.title_top)
        title_row = self._line(placed, self.title_face, title, look.title_ink, look.text_left, title_top)
        self._line(placed, self.time_face, time_text, look.time_ink, right - time_ink.advance, title_top)
        muted = rng.random() < MUTED_SHARE
        preview_room = right - look.text_left
        preview_top = title_row.rect[3] + px(8)
        if muted:
            bell, size = _bell_ops(look, right, preview_top + size_hint(look))
            placed.ops.extend(bell)
            preview_room -= size + px(6)
        preview = _elide(self.preview_face, _preview(rng, look.family) or "[图片]", preview_room)
        self._line(placed, self.preview_face, preview, look.preview_ink, look.text_left, preview_top)
        unread = 0
        badge = ""
        if not muted and rng.random() < UNREAD_SHARE:
            unread = rng.randint(100, 300) if rng.random() < MANY_UNREAD_SHARE else rng.randint(1, 30)
            badge = "99+" if unread > 99 else str(unread)
            _badge_ops(look, placed, badge, px(look.avatar_left) + avatar - px(2), avatar_top + px(2))
        extras = {"title": title, "preview": preview, "time": time_text, "unread": unread, "badge": badge,
                  "mute": muted, "pinned": pinned, "selected": selected}
        placed.items.append(Item("session", "", title, (0, 0, look.width, height), WHOLE, extras))
        return Block("session", height, placed)

    def folded(self) -> Block:
        look, rng = self.look, self.rng
        px = look.px
        height = px(look.folded_h)
        count = rng.randint(2, 9)
        placed = Placed(ops=[rounded_box_op((0, 0, look.width, height), look.pinned_fill, 0)])
        icon = px(22)
        left = px(look.avatar_left) + (px(look.avatar) - icon) // 2
        top = (height - icon) // 2
        shade = (rng.randint(90, 130),) * 3
        placed.ops.append(rounded_box_op((left + icon // 4, top, left + icon, top + icon * 3 // 4), (200, 200, 200), px(2)))
        placed.ops.append(rounded_box_op((left, top + icon // 4, left + icon * 3 // 4, top + icon), shade, px(2)))
        text = f"{count}个置顶聊天"
        ink = ink_of(self.title_face, text)
        baseline = (height - (ink.box[3] - ink.box[1])) // 2 - ink.box[1]
        placed.ops.append(ink_op(ink, look.title_ink, look.text_left, baseline))
        placed.rows.append(Row(text, ink.at(look.text_left, baseline)))
        placed.items.append(Item("sticky", "", text, (0, 0, look.width, height), WHOLE, {"count": count}))
        return Block("session", height, placed)


def size_hint(look: SessionLook) -> int:
    """Height of a preview line's ink, for the mute mark beside it."""
    return look.px(look.preview_size)


def session_list(plan: Plan, rng: random.Random) -> tuple[list[Block], tuple]:
    """The rows from the top of the list down past the view's bottom edge."""
    look = session_look(plan, rng)
    maker = SessionRows(look, rng)
    blocks = [maker.folded()] if rng.random() < FOLDED_SHARE else []
    pinned = 0 if blocks else rng.randint(0, MAX_PINNED)
    expected_rows = plan.height // look.px(look.row_h) + 1
    selected = rng.randrange(expected_rows) if rng.random() < SELECTED_SHARE else -1
    y = sum(block.height for block in blocks)
    index = 0
    while y < plan.height:
        block = maker.row(pinned=index < pinned, selected=index == selected)
        block.top = y
        blocks.append(block)
        y += block.height
        index += 1
    return blocks, look.background
