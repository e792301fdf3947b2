"""Bubbles: text (one line to a paragraph), quote replies and voice
messages, each measured first and then placed at its column."""
from __future__ import annotations

from .layout import LINES, WHOLE, Item, Placed, Row, union
from .look import ChatLook, darker, paler
from .shapes import polygon_op, rounded_box_op, smooth_mask, mask_op, tail_points
from .text import Ink, baseline_in_slot, ink_of, ink_op

QUOTE_BAR_WIDTH = 2
QUOTE_THUMB_GAP = 4
VOICE_WIDTH_BASE = 60
VOICE_WIDTH_PER_SECOND = 3
VOICE_WIDTH_MAX = 220
WAVE_ARC_RADII = (4.5, 8.0, 11.5)
WAVE_DOT_RADIUS = 1.6
WAVE_STROKE = 2
WAVE_HALF_ANGLE = 45
WAVE_LABEL_GAP = 6
SMALL_SIZE = 12
DONE_MARK = "√转换完成"


def fill_of(look: ChatLook, side: str):
    return look.received_fill if side == "left" else look.own_fill


def bubble_ops(look: ChatLook, rect, side: str, tail: bool = True) -> list:
    fill = fill_of(look, side)
    ops = [rounded_box_op(rect, fill, look.px(look.bubble_radius))]
    if tail:
        points = tail_points(side, rect, look.px(look.tail_top), look.px(look.tail_w), look.px(look.tail_h))
        ops.append(polygon_op(points, fill))
    return ops


def draw_lines(placed: Placed, inks: list[Ink], x: int, top: int, line_h: int, size: int, colour) -> list[Row]:
    """Draws lines in slots of `line_h` from `top` down; returns their rows."""
    rows = []
    for index, ink in enumerate(inks):
        baseline = baseline_in_slot(top + index * line_h, line_h, size)
        placed.ops.append(ink_op(ink, colour, x, baseline))
        if ink.mask is not None:
            rows.append(Row(ink.text, ink.at(x, baseline)))
    placed.rows.extend(rows)
    return rows


def widest(inks: list[Ink]) -> int:
    return max((ink.advance for ink in inks), default=0)


class TextContent:
    """A bubble of wrapped text."""

    def __init__(self, look: ChatLook, lines: list[str], extras: dict):
        self.look = look
        self.size = look.px(look.body_size)
        self.inks = [ink_of(look.font(look.body_size), line) for line in lines]
        self.line_h = look.line_height(look.body_size)
        self.pad_x, self.pad_y = look.px(look.pad_x), look.px(look.pad_y)
        self.width = max(widest(self.inks) + 2 * self.pad_x, look.px(look.min_bubble))
        self.height = len(lines) * self.line_h + 2 * self.pad_y
        self.extras = extras

    def place(self, x: int, y: int, side: str) -> Placed:
        rect = (x, y, x + self.width, y + self.height)
        placed = Placed(ops=bubble_ops(self.look, rect, side))
        rows = draw_lines(placed, self.inks, x + self.pad_x, y + self.pad_y, self.line_h, self.size, self.look.body_ink)
        text = "".join(ink.text for ink in self.inks)
        placed.items.append(Item("message", side, text, rect, LINES, dict(self.extras), rows))
        return placed


def quote_text_width(look: ChatLook) -> int:
    """How wide the quoted lines may be inside the widest bubble."""
    bubble = look.max_text_width + 2 * look.px(look.pad_x)
    inner = 2 * look.px(look.quote_inset) + 2 * look.px(look.quote_pad_x)
    return bubble - inner - look.px(QUOTE_BAR_WIDTH) - look.px(look.quote_bar_gap)


class QuoteContent:
    """A bubble with a quote block on top and the reply below it."""

    def __init__(self, look: ChatLook, author_line: str, quoted: list[str] | None, reply: list[str],
                 thumb: int, thumb_op_maker, extras: dict):
        self.look = look
        self.extras = extras
        self.quote_size = look.px(look.body_size - 1)
        self.body_size = look.px(look.body_size)
        quote_face = look.font(look.body_size - 1)
        self.quote_inks = [ink_of(quote_face, line) for line in [author_line] + (quoted or [])]
        self.reply_inks = [ink_of(look.font(look.body_size), line) for line in reply]
        self.quote_h = look.line_height(look.body_size - 1)
        self.line_h = look.line_height(look.body_size)
        self.thumb = thumb if quoted is None else 0
        self.thumb_op_maker = thumb_op_maker
        px = look.px
        self.inset, self.qpad_x, self.qpad_y = px(look.quote_inset), px(look.quote_pad_x), px(look.quote_pad_y)
        self.text_in_panel = self.qpad_x + px(QUOTE_BAR_WIDTH) + px(look.quote_bar_gap)
        quote_w = max(widest(self.quote_inks), self.thumb)
        self.panel_h = 2 * self.qpad_y + len(self.quote_inks) * self.quote_h
        if self.thumb:
            self.panel_h += px(QUOTE_THUMB_GAP) + self.thumb
        panel_w = self.text_in_panel + quote_w + self.qpad_x
        self.pad_x, self.pad_y = px(look.pad_x), px(look.pad_y)
        self.reply_top = self.inset + self.panel_h + px(look.quote_below)
        self.width = max(panel_w + 2 * self.inset, widest(self.reply_inks) + 2 * self.pad_x, px(look.min_bubble))
        self.height = self.reply_top + len(self.reply_inks) * self.line_h + self.pad_y

    def _panel_fill(self, side: str):
        fill = fill_of(self.look, side)
        if side == "left":
            return darker(fill, self.look.quote_darken)
        return paler(fill, self.look.quote_own_paleness)

    def place(self, x: int, y: int, side: str) -> Placed:
        look = self.look
        rect = (x, y, x + self.width, y + self.height)
        placed = Placed(ops=bubble_ops(look, rect, side))
        panel = (x + self.inset, y + self.inset, x + self.width - self.inset, y + self.inset + self.panel_h)
        placed.ops.append(rounded_box_op(panel, self._panel_fill(side), look.px(2)))
        bar_at = len(placed.ops)
        text_x = panel[0] + self.text_in_panel
        quote_rows = draw_lines(placed, self.quote_inks, text_x, panel[1] + self.qpad_y, self.quote_h,
                                self.quote_size, look.quote_ink)
        ink_boxes = [row.rect for row in quote_rows]
        if self.thumb:
            thumb_top = panel[1] + self.qpad_y + self.quote_h + look.px(QUOTE_THUMB_GAP)
            thumb_rect = (text_x, thumb_top, text_x + self.thumb, thumb_top + self.thumb)
            placed.ops.append(self.thumb_op_maker(thumb_rect))
            ink_boxes.append(thumb_rect)
        span = union(ink_boxes)
        bar_x = panel[0] + self.qpad_x
        bar = (bar_x, span[1], bar_x + look.px(QUOTE_BAR_WIDTH), span[3])
        placed.ops.insert(bar_at, rounded_box_op(bar, look.quote_bar, 0))
        reply_rows = draw_lines(placed, self.reply_inks, x + self.pad_x, y + self.reply_top, self.line_h,
                                self.body_size, look.body_ink)
        extras = dict(self.extras, reply="".join(row.text for row in reply_rows))
        text = f"{extras['reply']} 引用 {extras['author']} 的消息 : {extras['quoted']}"
        placed.items.append(Item("message", side, text, rect, WHOLE, extras))
        return placed


def wave_op(cx: float, cy: float, look: ChatLook, pointing: str, arcs: int, colour):
    """The voice icon: a dot and concentric arcs opening towards `pointing`."""
    radii = [look.scale * r for r in WAVE_ARC_RADII[:arcs]]
    outer = radii[-1] + look.px(WAVE_STROKE)
    left, top = int(cx - outer) - 1, int(cy - outer) - 1
    size = int(2 * outer) + 3
    start = -WAVE_HALF_ANGLE if pointing == "right" else 180 - WAVE_HALF_ANGLE
    stroke = max(1, look.px(WAVE_STROKE))
    dot = look.scale * WAVE_DOT_RADIUS

    def sketch(draw, k):
        ox, oy = (cx - left) * k, (cy - top) * k
        draw.ellipse((ox - dot * k, oy - dot * k, ox + dot * k, oy + dot * k), fill=255)
        for radius in radii:
            r = radius * k
            draw.arc((ox - r, oy - r, ox + r, oy + r), start, start + 2 * WAVE_HALF_ANGLE, fill=255, width=stroke * k)
    return mask_op(left, top, smooth_mask(size, size, sketch), colour)


class VoiceContent:
    """A voice bubble, with a transcript bubble under it when turned to text."""

    def __init__(self, look: ChatLook, seconds: int, transcript: list[str] | None, arcs: int, gap: int):
        self.look = look
        self.seconds = seconds
        self.arcs = arcs
        px = look.px
        self.pad_x, self.pad_y = px(look.pad_x), px(look.pad_y)
        self.size = px(look.body_size)
        self.line_h = look.line_height(look.body_size)
        self.label = ink_of(look.font(look.body_size), f'{seconds}"')
        self.voice_w = px(min(VOICE_WIDTH_BASE + VOICE_WIDTH_PER_SECOND * seconds, VOICE_WIDTH_MAX))
        self.voice_h = self.line_h + 2 * self.pad_y
        self.transcript = None
        self.width, self.height = self.voice_w, self.voice_h
        if transcript is not None:
            self.transcript = [ink_of(look.font(look.body_size), line) for line in transcript]
            self.mark = ink_of(look.font(SMALL_SIZE), DONE_MARK)
            self.mark_h = round(px(SMALL_SIZE) * look.line_ratio)
            self.gap = px(gap)
            self.trans_w = max(widest(self.transcript + [self.mark]) + 2 * self.pad_x, px(look.min_bubble))
            self.trans_h = 2 * self.pad_y + len(self.transcript) * self.line_h + self.mark_h
            self.width = max(self.voice_w, self.trans_w)
            self.height = self.voice_h + self.gap + self.trans_h

    def _voice(self, placed: Placed, left: int, y: int, side: str):
        look = self.look
        rect = (left, y, left + self.voice_w, y + self.voice_h)
        placed.ops.extend(bubble_ops(look, rect, side))
        cy = y + self.voice_h / 2
        dot = look.scale * WAVE_DOT_RADIUS
        reach = look.scale * WAVE_ARC_RADII[self.arcs - 1] + look.px(WAVE_STROKE) / 2
        baseline = baseline_in_slot(y + self.pad_y, self.line_h, self.size)
        if side == "left":
            cx = left + self.pad_x + dot
            label_x = round(cx + reach + look.px(WAVE_LABEL_GAP))
            pointing = "right"
        else:
            cx = rect[2] - self.pad_x - dot
            label_x = round(cx - reach - look.px(WAVE_LABEL_GAP)) - self.label.advance
            pointing = "left"
        placed.ops.append(wave_op(cx, cy, look, pointing, self.arcs, look.body_ink))
        placed.ops.append(ink_op(self.label, look.body_ink, label_x, baseline))
        placed.rows.append(Row(self.label.text, self.label.at(label_x, baseline)))
        return rect

    def place(self, x: int, y: int, side: str) -> Placed:
        look = self.look
        placed = Placed()
        right = x + self.width
        voice_left = x if side == "left" else right - self.voice_w
        rects = [self._voice(placed, voice_left, y, side)]
        text = f'语音 {self.seconds}"'
        extras = {"seconds": self.seconds, "transcript": ""}
        if self.transcript is not None:
            top = y + self.voice_h + self.gap
            left = x if side == "left" else right - self.trans_w
            rect = (left, top, left + self.trans_w, top + self.trans_h)
            placed.ops.extend(bubble_ops(look, rect, side, tail=False))
            rows = draw_lines(placed, self.transcript, left + self.pad_x, top + self.pad_y, self.line_h,
                              self.size, look.body_ink)
            mark_top = top + self.pad_y + len(self.transcript) * self.line_h
            draw_lines(placed, [self.mark], left + self.pad_x, mark_top, self.mark_h, look.px(SMALL_SIZE),
                       look.small_ink)
            extras["transcript"] = "".join(row.text for row in rows)
            text = f"{text} {extras['transcript']} {DONE_MARK}"
            rects.append(rect)
        placed.items.append(Item("voice", side, text, union(rects), WHOLE, extras))
        return placed
