"""Renders the session list: avatar, title, preview, time, badges, mute hint,
pinned and selected rows, and the folded pinned-chats row."""
from __future__ import annotations

import dataclasses

from PIL import Image, ImageDraw

from . import style
from .canvas import Canvas, union_rect
from .look import Look
from .model import DEFAULT_SESSION_LOOK, Rect, RenderedScene, SessionListScene, SessionLook, SessionRow, StickyFold, Truth
from .photos import avatar_tile

MUTE_HINT = "免打扰"
ELLIPSIS = "…"


# The list's sizes at one display scale (every size of `style` times the
# scale) and its text in the scene's face.
Metrics = Look


def row_height(row: SessionRow | StickyFold, m: Metrics = Metrics(),
               look: SessionLook = DEFAULT_SESSION_LOOK) -> int:
    return m.STICKY_ROW_HEIGHT if isinstance(row, StickyFold) else m.px(look.row_height)


def preview_text(row: SessionRow) -> str:
    """The preview as the client shows it: a muted chat's unread count goes in front."""
    if row.mute and row.unread:
        return f"[{row.unread}条] {row.preview}".strip()
    return row.preview


def badge_label(unread: int) -> str:
    return str(unread) if unread < 100 else "99+"


def _fit(text: str, size: int, max_width: int, m: Metrics) -> str:
    """`text`, cut with an ellipsis to fit `max_width` pixels."""
    if m.text_width(text, size) <= max_width:
        return text
    while text and m.text_width(text + ELLIPSIS, size) > max_width:
        text = text[:-1]
    return text + ELLIPSIS


def _paint_letter_avatar(canvas: Canvas, x: int, y: int, size: int, row: SessionRow, m: Metrics) -> None:
    """A letter avatar: the letter in white on a colour tile picked by the row's seed."""
    colours = style.CHAT_AVATAR_COLOURS
    canvas.draw.rounded_rectangle((x, y, x + size - 1, y + size - 1), m.px(4),
                                  fill=colours[row.seed % len(colours)])
    font_size = round(size * style.CHAT_AVATAR_FONT / style.CHAT_AVATAR_SIZE)
    tw = m.text_width(row.letter, font_size)
    canvas.text(x + (size - tw) // 2, y, row.letter, font_size, style.CHAT_AVATAR_LETTER,
                line_height=size)


def _badge_pill(canvas: Canvas, cx: int, cy: int, label: str, m: Metrics, look: SessionLook) -> int:
    """A red pill centred on (cx, cy) with `label` in white; returns its half width."""
    tw = m.text_width(label, m.BADGE_FONT)
    r = m.BADGE_DIAMETER // 2
    half_w = max(r, tw // 2 + m.px(5))
    canvas.draw.rounded_rectangle((cx - half_w, cy - r, cx + half_w, cy + r), r,
                                  fill=look.badge)
    canvas.text(cx - tw // 2, cy - r, label, m.BADGE_FONT, style.BADGE_TEXT,
                line_height=m.BADGE_DIAMETER)
    return half_w


def _paint_badge(canvas: Canvas, top: int, row: SessionRow, m: Metrics, look: SessionLook) -> None:
    """The red unread badge at the avatar's top-right corner (a dot when muted)."""
    size = m.px(look.avatar_size)
    cx = m.px(look.avatar_left) + size - m.px(2)
    cy = top + (m.px(look.row_height) - size) // 2 + m.px(2)
    if row.mute:
        r = m.UNREAD_DOT_DIAMETER // 2
        canvas.draw.ellipse((cx - r, cy - r, cx + r, cy + r), fill=look.badge)
        return
    _badge_pill(canvas, cx, cy, badge_label(row.unread), m, look)


def _paint_right_badge(canvas: Canvas, right: int, line_top: int, row: SessionRow, m: Metrics,
                       look: SessionLook) -> int:
    """The unread badge at the right end of the preview line; returns the width it takes."""
    label = badge_label(row.unread)
    r = m.BADGE_DIAMETER // 2
    half_w = max(r, m.text_width(label, m.BADGE_FONT) // 2 + m.px(5))
    cy = line_top + m.line_box_height(m.px(look.preview_font)) // 2
    _badge_pill(canvas, right - half_w, cy, label, m, look)
    return 2 * half_w


def _paint_bell(canvas: Canvas, right: int, line_top: int, m: Metrics, look: SessionLook) -> int:
    """A muted row's bell with its slash at the right end of the preview line; returns its width."""
    size = m.px(look.preview_font)
    x, y = right - size, line_top + (m.line_box_height(size) - size) // 2
    ink = look.mute_text
    canvas.draw.pieslice((x + size // 6, y, x + size - size // 6, y + size * 4 // 5), 180, 360, fill=ink)
    canvas.draw.rectangle((x + size // 6, y + size * 2 // 5, x + size - size // 6, y + size * 3 // 4), fill=ink)
    canvas.draw.rectangle((x, y + size * 3 // 4, x + size, y + size * 4 // 5), fill=ink)
    canvas.draw.ellipse((x + size * 2 // 5, y + size * 4 // 5, x + size * 3 // 5, y + size), fill=ink)
    canvas.draw.line((x, y, x + size, y + size), fill=look.background, width=max(1, m.px(1.5)))
    return size


EMPTY_PREVIEW_GLYPH = "国"   # holds the place of a row's preview line where it shows none


def _fonts(m: Metrics, look: SessionLook) -> tuple[int, int, int]:
    """(title, preview, time) font sizes at the list's scale."""
    return m.px(look.title_font), m.px(look.preview_font), m.px(look.time_font)


def _paint_session_row(canvas: Canvas, top: int, row: SessionRow, m: Metrics,
                       look: SessionLook) -> tuple[Truth, Rect]:
    """Draws the row; returns its truth and the ink rect of all its texts
    (title, time, preview and its marks; the preview's line where it has
    none, a glyph's place): a reader reads the row whole only when all of
    them show."""
    w, h = canvas.width, m.px(look.row_height)
    title_font, preview_font, time_font = _fonts(m, look)
    if row.selected or row.pinned:
        fill = look.selected if row.selected else look.pinned
        canvas.draw.rectangle((0, top, w - 1, top + h - 1), fill=fill)
    size = m.px(look.avatar_size)
    avatar_top = top + (h - size) // 2
    avatar_left = m.px(look.avatar_left)
    if row.letter:
        _paint_letter_avatar(canvas, avatar_left, avatar_top, size, row, m)
    else:
        mask = Image.new("L", (size, size), 0)
        ImageDraw.Draw(mask).rounded_rectangle((0, 0, size - 1, size - 1), m.px(4), fill=255)
        canvas.image.paste(avatar_tile(row.seed, size), (avatar_left, avatar_top), mask)
    badge_right = row.unread and not row.mute and look.badge_place == "right"
    if row.unread and not badge_right:
        _paint_badge(canvas, top, row, m, look)

    right = w - m.SESSION_RIGHT_PAD
    text_left = m.px(look.text_left)
    title_top = top + m.SESSION_TITLE_TOP + m.px(look.lines_shift)
    preview_top = top + m.px(style.SESSION_TITLE_TOP + look.lines_gap) + m.px(look.lines_shift)
    time_w = m.text_width(row.time, time_font) if row.time else 0
    texts: list[Rect] = []
    if row.time:
        texts.append(canvas.text(right - time_w, title_top + m.px(2), row.time, time_font, look.time_text))
    title_room = right - text_left - (time_w + m.px(8) if time_w else 0)
    shown_title = _fit(row.title, title_font, title_room, m)
    texts.append(canvas.text(text_left, title_top, shown_title, title_font, look.title_text))

    end_w = 0
    on_preview_line: list[Rect] = []
    if badge_right:
        end_w = _paint_right_badge(canvas, right, preview_top, row, m, look)
    elif row.mute and look.mute_mark == "icon":
        end_w = _paint_bell(canvas, right, preview_top, m, look)
    elif row.mute:
        end_w = m.text_width(MUTE_HINT, preview_font)
        on_preview_line.append(canvas.text(right - end_w, preview_top, MUTE_HINT, preview_font, look.mute_text))
    preview = preview_text(row)
    room = right - text_left - (end_w + m.px(8) if end_w else 0)
    x = text_left
    if row.mark:
        on_preview_line.append(canvas.text(x, preview_top, row.mark, preview_font, look.badge))
        x += m.text_width(row.mark, preview_font) + m.px(3)
        room -= x - text_left
    if preview and room > 0:
        preview = _fit(preview, preview_font, room, m)
        on_preview_line.append(canvas.text(x, preview_top, preview, preview_font, look.preview_text))
    texts += on_preview_line or [canvas.text_rect(text_left, preview_top, EMPTY_PREVIEW_GLYPH, preview_font)]
    shown = f"{row.mark} {preview}".strip() if row.mark else preview
    truth = canvas.truth("session", "", shown_title, (0, top, w, top + h), title=row.title, shown_title=shown_title,
                         preview=row.preview, shown_preview=shown, time=row.time, mute=row.mute,
                         unread=row.unread, selected=row.selected, pinned=row.pinned)
    return truth, union_rect(texts)


def _paint_sticky_row(canvas: Canvas, top: int, row: StickyFold, m: Metrics,
                      look: SessionLook) -> tuple[Truth, Rect]:
    h = m.STICKY_ROW_HEIGHT
    size = m.px(28)
    icon_top = top + (h - size) // 2
    icon_left = m.px(look.avatar_left) + max(0, m.px(look.avatar_size) - size) // 2
    canvas.draw.rounded_rectangle((icon_left, icon_top, icon_left + size - 1, icon_top + size - 1),
                                  m.px(4), fill=style.STICKY_ICON)
    cx, cy, a = icon_left + size // 2, icon_top + size // 2, m.px(6)
    canvas.draw.polygon([(cx - a, cy - a // 2), (cx + a, cy - a // 2), (cx, cy + m.px(4))],
                        fill=(255, 255, 255))
    title_font = m.px(look.title_font)
    line_top = top + (h - m.line_box_height(title_font)) // 2
    ink = canvas.text(m.px(look.text_left), line_top, row.title, title_font, look.title_text)
    return canvas.truth("sticky", "", row.title, (0, top, canvas.width, top + h), count=row.count), ink


PANE_NAMES = ("微信", "消息", "聊天")
SEARCH_HINT = "搜索"
SEARCH_BAND = 48          # px at 100 %: the band of the search field
SEARCH_FIELD = 26         # the field's height
TITLE_BAND = 40           # the band of the pane's name above it
TITLE_FONT = 17
FIELD_DARKER = 14         # the field's grey under the list's background


def header_height(header: str, m: Metrics) -> int:
    """The height of what stands above the rows."""
    return {"": 0, "search": m.px(SEARCH_BAND), "title": m.px(TITLE_BAND + SEARCH_BAND)}[header]


def _paint_search_band(canvas: Canvas, top: int, m: Metrics, look: SessionLook) -> None:
    """A search field with its magnifier and hint, and the add button right of it."""
    fill = tuple(max(0, c - FIELD_DARKER) for c in look.background)
    side = m.px(SEARCH_FIELD)
    y1 = top + (m.px(SEARCH_BAND) - side) // 2
    x1, x2 = m.px(12), canvas.width - m.px(12) - side - m.px(8)
    canvas.draw.rectangle((0, top, canvas.width - 1, top + m.px(SEARCH_BAND) - 1), fill=look.background)
    canvas.draw.rounded_rectangle((x1, y1, x2, y1 + side - 1), m.px(4), fill=fill)
    r, cx, cy = m.px(5), x1 + m.px(14), y1 + side // 2 - m.px(1)
    canvas.draw.ellipse((cx - r, cy - r, cx + r, cy + r), outline=look.time_text, width=max(1, m.px(1.5)))
    canvas.draw.line((cx + r - 1, cy + r - 1, cx + r + m.px(4), cy + r + m.px(4)), fill=look.time_text,
                     width=max(1, m.px(1.5)))
    font = m.px(look.preview_font)
    canvas.text(cx + r + m.px(8), y1, SEARCH_HINT, font, look.time_text, line_height=side)
    bx = canvas.width - m.px(12) - side
    canvas.draw.rounded_rectangle((bx, y1, bx + side - 1, y1 + side - 1), m.px(4), fill=fill)
    a, mx, my = m.px(6), bx + side // 2, y1 + side // 2
    canvas.draw.line((mx - a, my, mx + a, my), fill=look.title_text, width=max(1, m.px(1.5)))
    canvas.draw.line((mx, my - a, mx, my + a), fill=look.title_text, width=max(1, m.px(1.5)))


def _paint_header(canvas: Canvas, header: str, seed: int, m: Metrics, look: SessionLook) -> None:
    top = 0
    if header == "title":
        canvas.draw.rectangle((0, 0, canvas.width - 1, m.px(TITLE_BAND) - 1), fill=look.background)
        name = PANE_NAMES[seed % len(PANE_NAMES)]
        canvas.text(m.px(look.avatar_left), 0, name, m.px(TITLE_FONT), look.title_text, line_height=m.px(TITLE_BAND))
        top = m.px(TITLE_BAND)
    _paint_search_band(canvas, top, m, look)


def _shown(truth: Truth, ink: Rect, top: int, bottom: int) -> Truth | None:
    """The row as the view shows it between `top` and `bottom`: it counts when
    its texts' ink (`ink`) shows whole, its rect cut to the view; None otherwise."""
    if ink[1] < top or ink[3] > bottom:
        return None
    x1, y1, x2, y2 = truth.rect
    return dataclasses.replace(truth, rect=(x1, max(y1, top), x2, min(y2, bottom)))


def render_session_list(scene: SessionListScene) -> RenderedScene:
    m = Metrics(scene.scale, scene.font)
    look = scene.look
    list_top = header_height(scene.header, m)
    needed = list_top + sum(row_height(r, m, look) for r in scene.rows)
    height = needed if scene.height is None else scene.height
    if height < needed and scene.scroll is None:
        raise ValueError(f"scene {scene.key!r} needs {needed} px of height, "
                         f"more than its height {height}")
    canvas = Canvas(scene.width, height, look.background, origin=scene.origin, look=m)
    truth: list[Truth] = []
    top = list_top - (scene.scroll or 0)
    for row in scene.rows:
        if top >= height:
            break
        if isinstance(row, StickyFold):
            item, ink = _paint_sticky_row(canvas, top, row, m, look)
        else:
            item, ink = _paint_session_row(canvas, top, row, m, look)
        shown = _shown(item, canvas.to_screen(ink), canvas.to_screen((0, list_top, 0, 0))[1],
                       canvas.to_screen((0, height, 0, 0))[1])
        if shown is not None:
            truth.append(shown)
        top += row_height(row, m, look)
    canvas.text_boxes = [b for b in canvas.text_boxes if b.rect[1] >= list_top and b.rect[3] <= height]
    if scene.header:
        _paint_header(canvas, scene.header, len(scene.rows), m, look)
    return canvas.rendered(scene.key, truth)
