"""Renders the session list: avatar, title, preview, time, badges, mute hint,
pinned and selected rows, and the folded pinned-chats row."""
from __future__ import annotations

from PIL import Image, ImageDraw

from . import style
from .canvas import Canvas
from .look import Look
from .model import DEFAULT_SESSION_LOOK, RenderedScene, SessionListScene, SessionLook, SessionRow, StickyFold, Truth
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


def _paint_badge(canvas: Canvas, top: int, row: SessionRow, m: Metrics, look: SessionLook) -> None:
    """The red unread badge at the avatar's top-right corner (a dot when muted)."""
    size = m.px(look.avatar_size)
    cx = m.AVATAR_LEFT + size - m.px(2)
    cy = top + (m.px(look.row_height) - size) // 2 + m.px(2)
    if row.mute:
        r = m.UNREAD_DOT_DIAMETER // 2
        canvas.draw.ellipse((cx - r, cy - r, cx + r, cy + r), fill=look.badge)
        return
    label = badge_label(row.unread)
    tw = m.text_width(label, m.BADGE_FONT)
    r = m.BADGE_DIAMETER // 2
    half_w = max(r, tw // 2 + m.px(5))
    canvas.draw.rounded_rectangle((cx - half_w, cy - r, cx + half_w, cy + r), r,
                                  fill=look.badge)
    canvas.text(cx - tw // 2, cy - r, label, m.BADGE_FONT, style.BADGE_TEXT,
                line_height=m.BADGE_DIAMETER)


def _paint_session_row(canvas: Canvas, top: int, row: SessionRow, m: Metrics, look: SessionLook) -> Truth:
    w, h = canvas.width, m.px(look.row_height)
    if row.selected or row.pinned:
        fill = look.selected if row.selected else look.pinned
        canvas.draw.rectangle((0, top, w - 1, top + h - 1), fill=fill)
    size = m.px(look.avatar_size)
    avatar_top = top + (h - size) // 2
    if row.letter:
        _paint_letter_avatar(canvas, m.AVATAR_LEFT, avatar_top, size, row, m)
    else:
        mask = Image.new("L", (size, size), 0)
        ImageDraw.Draw(mask).rounded_rectangle((0, 0, size - 1, size - 1), m.px(4), fill=255)
        canvas.image.paste(avatar_tile(row.seed, size), (m.AVATAR_LEFT, avatar_top), mask)
    if row.unread:
        _paint_badge(canvas, top, row, m, look)

    right = w - m.SESSION_RIGHT_PAD
    text_left = m.px(look.text_left)
    title_top = top + m.SESSION_TITLE_TOP + m.px(look.lines_shift)
    preview_top = top + m.SESSION_PREVIEW_TOP + m.px(look.lines_shift)
    time_w = m.text_width(row.time, m.SESSION_TIME_FONT) if row.time else 0
    if row.time:
        canvas.text(right - time_w, title_top + m.px(2), row.time,
                    m.SESSION_TIME_FONT, look.time_text)
    title_room = right - text_left - (time_w + m.px(8) if time_w else 0)
    canvas.text(text_left, title_top, _fit(row.title, m.SESSION_TITLE_FONT, title_room, m),
                m.SESSION_TITLE_FONT, look.title_text)

    mute_w = m.text_width(MUTE_HINT, m.SESSION_PREVIEW_FONT) if row.mute else 0
    if row.mute:
        canvas.text(right - mute_w, preview_top, MUTE_HINT,
                    m.SESSION_PREVIEW_FONT, look.mute_text)
    preview = preview_text(row)
    if preview:
        room = right - text_left - (mute_w + m.px(8) if mute_w else 0)
        preview = _fit(preview, m.SESSION_PREVIEW_FONT, room, m)
        canvas.text(text_left, preview_top, preview,
                    m.SESSION_PREVIEW_FONT, look.preview_text)
    return canvas.truth("session", "", row.title, (0, top, w, top + h), title=row.title,
                        preview=row.preview, shown_preview=preview, time=row.time, mute=row.mute, unread=row.unread,
                        selected=row.selected, pinned=row.pinned)


def _paint_sticky_row(canvas: Canvas, top: int, row: StickyFold, m: Metrics, look: SessionLook) -> Truth:
    h = m.STICKY_ROW_HEIGHT
    size = m.px(28)
    icon_top = top + (h - size) // 2
    icon_left = m.AVATAR_LEFT + max(0, m.px(look.avatar_size) - size) // 2
    canvas.draw.rounded_rectangle((icon_left, icon_top, icon_left + size - 1, icon_top + size - 1),
                                  m.px(4), fill=style.STICKY_ICON)
    cx, cy, a = icon_left + size // 2, icon_top + size // 2, m.px(6)
    canvas.draw.polygon([(cx - a, cy - a // 2), (cx + a, cy - a // 2), (cx, cy + m.px(4))],
                        fill=(255, 255, 255))
    line_top = top + (h - m.line_box_height(m.SESSION_TITLE_FONT)) // 2
    canvas.text(m.px(look.text_left), line_top, row.title, m.SESSION_TITLE_FONT,
                look.title_text)
    return canvas.truth("sticky", "", row.title, (0, top, canvas.width, top + h), count=row.count)


def render_session_list(scene: SessionListScene) -> RenderedScene:
    m = Metrics(scene.scale, scene.font)
    look = scene.look
    needed = sum(row_height(r, m, look) for r in scene.rows)
    height = needed if scene.height is None else scene.height
    if height < needed:
        raise ValueError(f"scene {scene.key!r} needs {needed} px of height, "
                         f"more than its height {height}")
    canvas = Canvas(scene.width, height, look.background, origin=scene.origin, look=m)
    truth: list[Truth] = []
    top = 0
    for row in scene.rows:
        if isinstance(row, StickyFold):
            truth.append(_paint_sticky_row(canvas, top, row, m, look))
        else:
            truth.append(_paint_session_row(canvas, top, row, m, look))
        top += row_height(row, m, look)
    return canvas.rendered(scene.key, truth)
