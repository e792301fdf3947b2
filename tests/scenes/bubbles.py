"""Chat bubbles, quote bubbles, nickname rows, time rows and notices.

Each `*_block` function measures one entry and returns a `Block`: its
height and a painter that draws it at a given top and answers its truth.
"""
from __future__ import annotations

import re
from dataclasses import dataclass
from typing import Callable

from . import style
from .canvas import Canvas, union_rect
from .look import Look
from .model import Notice, Quote, Rect, Text, Time, Truth
from .photos import photo_texture, rounded_mask
from .style import DEFAULT_PALETTE, RGB, Palette

_EXTERNAL_MARKER_RE = re.compile(r"@\s*微信")


@dataclass(frozen=True)
class Block:
    """A measured entry: `paint(canvas, top)` draws it and returns its truth."""

    height: int
    paint: Callable[[Canvas, int], list[Truth]]


def bubble_max_text_width(view_width: int, m: Look) -> int:
    bubble_w = min(int(view_width * style.BUBBLE_MAX_WIDTH_RATIO), m.BUBBLE_MAX_WIDTH)
    return bubble_w - 2 * m.BUBBLE_PAD_X


def draw_bubble_shape(canvas: Canvas, rect: Rect, fill: RGB, side: str) -> None:
    """A rounded bubble with the small tail pointing at its own column's edge."""
    m = canvas.look
    x1, y1, x2, y2 = rect
    canvas.draw.rounded_rectangle((x1, y1, x2 - 1, y2 - 1), m.BUBBLE_RADIUS, fill=fill)
    ty = y1 + m.TAIL_TOP
    mid = ty + m.TAIL_HEIGHT // 2
    if side == "left":
        tail = [(x1, ty), (x1 - m.TAIL_WIDTH, mid), (x1, ty + m.TAIL_HEIGHT)]
    else:
        tail = [(x2 - 1, ty), (x2 - 1 + m.TAIL_WIDTH, mid), (x2 - 1, ty + m.TAIL_HEIGHT)]
    canvas.draw.polygon(tail, fill=fill)


def collapse_blanks(text: str) -> str:
    """`text` on one line: every run of white space one blank, none at the ends."""
    return " ".join(text.split())


def _lines_width(lines: list[str], size: int, m: Look) -> int:
    return max(m.text_width(line, size) for line in lines)


# --- text bubbles ---------------------------------------------------------------
def text_bubble_block(entry: Text, view_width: int, m: Look) -> Block:
    lines = m.wrap(entry.text, m.BODY_FONT, bubble_max_text_width(view_width, m))
    w = max(_lines_width(lines, m.BODY_FONT, m) + 2 * m.BUBBLE_PAD_X, m.BUBBLE_MIN_WIDTH)
    h = len(lines) * m.BODY_LINE_HEIGHT + 2 * m.BUBBLE_PAD_Y

    def paint(canvas: Canvas, top: int) -> list[Truth]:
        bubble = canvas.bubble_style(entry.side)
        x = canvas.column_x(entry.side, w)
        rect = (x, top, x + w, top + h)
        draw_bubble_shape(canvas, rect, bubble.fill, entry.side)
        canvas.text_lines(x + m.BUBBLE_PAD_X, top + m.BUBBLE_PAD_Y, lines,
                          m.BODY_FONT, bubble.text, m.BODY_LINE_HEIGHT)
        return [canvas.truth("message", entry.side, collapse_blanks(entry.text), rect,
                             sender=entry.sender or "", lines=tuple(lines))]

    return Block(h, paint)


# --- quote replies --------------------------------------------------------------
def quote_name(reply: str, author: str, quoted: str) -> str:
    """A quote reply as the analyser names it (without the trailing blank)."""
    return f"{reply} 引用 {author} 的消息 : {quoted}"


def quoted_text_lines(quoted_text: str, view_width: int, m: Look) -> list[str]:
    """The quoted text as a quote block wraps it (under the author line)."""
    indent = m.QUOTE_BAR_WIDTH + m.QUOTE_BAR_TEXT_GAP
    return m.wrap(quoted_text, m.QUOTE_FONT, bubble_max_text_width(view_width, m) - indent)


def quote_bubble_block(entry: Quote, view_width: int, m: Look) -> Block:
    """One bubble: a quote block (grey bar, author line, quoted text or a
    thumbnail of the quoted picture) above the reply."""
    max_text = bubble_max_text_width(view_width, m)
    indent = m.QUOTE_BAR_WIDTH + m.QUOTE_BAR_TEXT_GAP
    quote_lines = [f"{entry.quoted_author}{entry.author_colon}"]
    if not entry.quoted_picture:
        quote_lines += quoted_text_lines(entry.quoted_text, view_width, m)
    thumb = m.QUOTE_THUMB_SIZE if entry.quoted_picture else 0
    reply_lines = m.wrap(entry.reply, m.BODY_FONT, max_text)
    inner_w = max(_lines_width(quote_lines, m.QUOTE_FONT, m) + indent, indent + thumb,
                  _lines_width(reply_lines, m.BODY_FONT, m))
    w = inner_w + 2 * m.BUBBLE_PAD_X
    quote_h = len(quote_lines) * m.QUOTE_LINE_HEIGHT + (thumb + m.QUOTE_THUMB_GAP if thumb else 0)
    h = (2 * m.BUBBLE_PAD_Y + quote_h + m.QUOTE_REPLY_GAP
         + len(reply_lines) * m.BODY_LINE_HEIGHT)

    def paint(canvas: Canvas, top: int) -> list[Truth]:
        bubble = canvas.bubble_style(entry.side)
        x = canvas.column_x(entry.side, w)
        rect = (x, top, x + w, top + h)
        draw_bubble_shape(canvas, rect, bubble.fill, entry.side)
        qx, qy = x + m.BUBBLE_PAD_X, top + m.BUBBLE_PAD_Y
        pad = m.QUOTE_PANEL_PAD
        canvas.draw.rounded_rectangle(
            (qx - pad, qy - pad, x + w - m.BUBBLE_PAD_X + pad - 1, qy + quote_h + pad - 1),
            2, fill=bubble.quote_panel)
        canvas.draw.rectangle((qx, qy, qx + m.QUOTE_BAR_WIDTH - 1, qy + quote_h - 1),
                              fill=bubble.quote_bar)
        canvas.text_lines(qx + indent, qy, quote_lines, m.QUOTE_FONT, canvas.palette.quote_text,
                          m.QUOTE_LINE_HEIGHT)
        if thumb:
            tile = photo_texture(thumb, thumb, entry.picture_seed)
            canvas.image.paste(tile, (qx + indent, qy + len(quote_lines) * m.QUOTE_LINE_HEIGHT),
                               rounded_mask(thumb, thumb, m.px(2)))
        canvas.text_lines(qx, qy + quote_h + m.QUOTE_REPLY_GAP, reply_lines,
                          m.BODY_FONT, bubble.text, m.BODY_LINE_HEIGHT)
        name = quote_name(entry.reply, entry.quoted_author, entry.quoted_text)
        bar_x, quote_bottom, _, _ = canvas.to_screen((qx, qy + quote_h, 0, 0))
        return [canvas.truth("message", entry.side, name, rect, sender=entry.sender or "",
                             quote=True, reply=entry.reply, quoted_author=entry.quoted_author,
                             quoted_text=entry.quoted_text, reply_lines=tuple(reply_lines),
                             quoted_lines=tuple(quote_lines[1:]), quote_bar_x=bar_x,
                             quote_bottom=quote_bottom)]

    return Block(h, paint)


# --- nickname rows --------------------------------------------------------------
def nickname_parts(sender: str, palette: Palette = DEFAULT_PALETTE) -> tuple[str, str, RGB]:
    """(nickname, suffix from the "@" on, suffix colour) of a nickname row.

    An enterprise member's company suffix is drawn orange-brown, an external
    contact's "@ 微信" green; in a palette without suffix accents both are
    drawn in the nickname grey.
    """
    at = sender.find("@")
    if at < 0:
        return sender, "", palette.nickname_text
    suffix = sender[at:]
    external = _EXTERNAL_MARKER_RE.match(suffix)
    colour = style.EXTERNAL_SUFFIX_TEXT if external else style.ENTERPRISE_SUFFIX_TEXT
    return sender[:at], suffix, colour if palette.suffix_accents else palette.nickname_text


def nickname_block(sender: str, m: Look) -> Block:
    h = m.line_box_height(m.NICKNAME_FONT)

    def paint(canvas: Canvas, top: int) -> list[Truth]:
        nick, suffix, suffix_colour = nickname_parts(sender, canvas.palette)
        x = canvas.column_x("left", 0)
        rects = []
        if nick:
            rects.append(canvas.text(x, top, nick, m.NICKNAME_FONT, canvas.palette.nickname_text,
                                     record=False))
        if suffix:
            sx = x + m.text_width(nick, m.NICKNAME_FONT)
            rects.append(canvas.text(sx, top, suffix, m.NICKNAME_FONT, suffix_colour,
                                     record=False))
        canvas.record_text(sender, union_rect(rects))
        return [canvas.truth("sender", "left", sender, union_rect(rects), sender=sender)]

    return Block(h, paint)


# --- centred rows ---------------------------------------------------------------
RED_PACKET_WORD = "红包"


CENTRE_PLATE_PAD_X = 6     # px at 100 %: a centred row's plate beyond its text, left and right
CENTRE_PLATE_PAD_Y = 3     # above and below (within the row's own gap)
CENTRE_PLATE_RADIUS = 4


def _centre_pad(pad: int | None, m: Look) -> int:
    return m.CENTER_ROW_GAP if pad is None else m.px(pad)


def _draw_centre_plate(canvas: Canvas, ink: Rect, top: int, h: int) -> None:
    """The palette's plate (if it has one) behind a centred row's text `ink`,
    within the row's block of `h` px from `top`."""
    plate = canvas.palette.centre_plate
    if plate is None:
        return
    m = canvas.look
    y1 = max(top, ink[1] - m.px(CENTRE_PLATE_PAD_Y))
    y2 = min(top + h - 1, ink[3] + m.px(CENTRE_PLATE_PAD_Y))
    canvas.draw.rounded_rectangle((ink[0] - m.px(CENTRE_PLATE_PAD_X), y1, ink[2] + m.px(CENTRE_PLATE_PAD_X), y2),
                                  m.px(CENTRE_PLATE_RADIUS), fill=plate)


def _centred_block(text: str, kind: str, side: str, size: int, ink: str,
                   view_width: int, m: Look, pad: int | None = None) -> Block:
    """Centred lines of text in the palette's colour named `ink`."""
    max_w = int(view_width * style.NOTICE_MAX_WIDTH_RATIO)
    lines = m.wrap(text, size, max_w)
    line_h = m.line_box_height(size) + 2
    gap = _centre_pad(pad, m)
    h = len(lines) * line_h + 2 * gap

    def paint(canvas: Canvas, top: int) -> list[Truth]:
        colour = getattr(canvas.palette, ink)
        _draw_centre_plate(canvas, canvas.centred_lines_rect(top + gap, lines, size, line_h), top, h)
        rect = canvas.centred_text_lines(top + gap, lines, size, colour, line_h)
        return [canvas.truth(kind, side, collapse_blanks(text), rect)]

    return Block(h, paint)


def time_block(entry: Time, view_width: int, m: Look) -> Block:
    size = m.TIME_FONT if entry.size is None else m.px(entry.size)
    return _centred_block(entry.text, "time", "", size, "time_text", view_width, m, entry.pad)


def _line_parts(line: str, last: bool, entry: Notice, ink: RGB) -> list[tuple[str, RGB]]:
    """The runs of one notice line and their colours: the link word at the
    end of the last line in link blue, "红包" of a red packet notice in orange."""
    runs: list[tuple[str, RGB]] = []
    rest = line
    link = None
    if last and entry.link and line.endswith(entry.link):
        rest, link = line[:-len(entry.link)], entry.link
    if entry.mark == "red_packet" and RED_PACKET_WORD in rest:
        head, tail = rest.split(RED_PACKET_WORD, 1)
        runs += [(head, ink), (RED_PACKET_WORD, style.RED_PACKET_TEXT), (tail, ink)]
    else:
        runs.append((rest, ink))
    if link:
        runs.append((link, style.NOTICE_LINK_TEXT))
    return [(t, c) for t, c in runs if t]


def _draw_red_packet(canvas: Canvas, x: int, line_top: int, line_h: int) -> None:
    m = canvas.look
    w, h = m.RED_PACKET_ICON_W, m.RED_PACKET_ICON_H
    y = line_top + (line_h - h) // 2
    canvas.draw.rounded_rectangle((x, y, x + w - 1, y + h - 1), max(1, m.px(1.5)), fill=style.RED_PACKET_ICON)
    r = max(2, w // 4)
    cx, cy = x + w // 2, y + h * 2 // 5
    canvas.draw.ellipse((cx - r, cy - r, cx + r, cy + r), fill=style.RED_PACKET_SEAL)


def _draw_dividers(canvas: Canvas, rect: Rect) -> None:
    """A thin line on each side of a one-line notice, a shade under the background."""
    m = canvas.look
    shade = tuple(max(0, c - style.NOTICE_DIVIDER_SHADE) for c in canvas.palette.background)
    y = (rect[1] + rect[3]) // 2
    width = max(1, m.px(0.6))
    left_end, right_start = rect[0] - m.NOTICE_DIVIDER_GAP, rect[2] + m.NOTICE_DIVIDER_GAP
    canvas.draw.line((max(0, left_end - m.NOTICE_DIVIDER_LENGTH), y, left_end, y), fill=shade, width=width)
    canvas.draw.line((right_start, y, min(canvas.width, right_start + m.NOTICE_DIVIDER_LENGTH), y),
                     fill=shade, width=width)


def notice_block(entry: Notice, view_width: int, m: Look) -> Block:
    """A notice: centred lines of grey text on the background (or on the
    palette's plate, save between dividers), wrapped at the notice column,
    with its link word and its dressing (see `Notice`)."""
    size = m.NOTICE_FONT
    icon = m.RED_PACKET_ICON_W + m.RED_PACKET_ICON_GAP if entry.mark == "red_packet" else 0
    max_w = min(int(view_width * style.NOTICE_MAX_WIDTH_RATIO), m.NOTICE_MAX_WIDTH) - icon
    lines = m.wrap(entry.shown_text, size, max_w)
    line_h = m.line_box_height(size) + 2
    gap = _centre_pad(entry.pad, m)
    h = len(lines) * line_h + 2 * gap

    def line_x(i: int, line: str, width: int) -> int:
        return (width - m.text_width(line, size) - (icon if i == 0 else 0)) // 2

    def paint(canvas: Canvas, top: int) -> list[Truth]:
        ink = canvas.palette.notice_text
        if entry.mark != "divider":
            shown = [canvas.text_rect(line_x(i, line, canvas.width), top + gap + i * line_h, line, size,
                                      line_height=line_h) for i, line in enumerate(lines)]
            x1, y1, x2, y2 = union_rect(shown)
            _draw_centre_plate(canvas, (x1, y1, x2 + icon, y2), top, h)
        rects = []
        for i, line in enumerate(lines):
            line_top = top + gap + i * line_h
            lead = icon if i == 0 else 0
            x = line_x(i, line, canvas.width)
            if lead:
                _draw_red_packet(canvas, x, line_top, line_h)
                x += lead
            parts = []
            for run, colour in _line_parts(line, i == len(lines) - 1, entry, ink):
                parts.append(canvas.text(x, line_top, run, size, colour, line_height=line_h, record=False))
                x += m.text_width(run, size)
            canvas.record_text(line, union_rect(parts))
            rects.extend(parts)
        rect = union_rect(rects)
        if entry.mark == "divider" and len(lines) == 1:
            _draw_dividers(canvas, rect)
        return [canvas.truth("system", "center", collapse_blanks(entry.shown_text), rect)]

    return Block(h, paint)
