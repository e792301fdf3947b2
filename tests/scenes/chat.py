"""Lays out and renders a chat scene: entries top to bottom, with nickname rows."""
from __future__ import annotations

from . import style
from .bubbles import (Block, nickname_block, notice_block, quote_bubble_block,
                      text_bubble_block, time_block)
from .canvas import Canvas, scene_canvas
from .look import DEFAULT_LOOK, Look
from .media import file_block, picture_block, video_block, voice_block
from .photos import avatar_tile, rounded_mask
from .model import (AvatarLook, ChatScene, Entry, File, Notice, Picture, Quote, RenderedScene, Text,
                    Time, Truth, Video, Voice)
from .viewport import render_scrolled


def entry_block(entry: Entry, view_width: int, m: Look = DEFAULT_LOOK) -> Block:
    """The measured block of one entry (without its nickname row)."""
    if isinstance(entry, Time):
        return time_block(entry, view_width, m)
    if isinstance(entry, Notice):
        return notice_block(entry, view_width, m)
    if isinstance(entry, Text):
        return text_bubble_block(entry, view_width, m)
    if isinstance(entry, Quote):
        return quote_bubble_block(entry, view_width, m)
    if isinstance(entry, Picture):
        return picture_block(entry, m)
    if isinstance(entry, Video):
        return video_block(entry, m)
    if isinstance(entry, Voice):
        return voice_block(entry, view_width, m)
    if isinstance(entry, File):
        return file_block(entry, m)
    raise TypeError(f"not a chat entry: {entry!r}")


def starts_sender_run(entries: tuple[Entry, ...], index: int) -> bool:
    """Whether entry `index` is the first of a run of one sender's received messages.

    The client heads each such run with the sender's nickname row; a time
    row, a notice or an own message ends a run.
    """
    sender = getattr(entries[index], "sender", None)
    if sender is None:
        return False
    if index == 0:
        return True
    return getattr(entries[index - 1], "sender", None) != sender


def avatar_letter(entry: Entry) -> str:
    """The letter on a message's avatar: the sender's first letter, "A" for the
    other party of a private chat, "我" for the user's own messages."""
    if entry.side == "right":
        return "我"
    sender = getattr(entry, "sender", None)
    return sender.strip()[0].upper() if sender else "A"


def avatar_block(entry: Entry, avatar: AvatarLook, m: Look) -> Block:
    """The avatar beside a message at the column's edge: a letter on a
    coloured square, or a picture tile."""
    size = m.px(avatar.size)
    letter = avatar_letter(entry)

    def paint(canvas: Canvas, top: int) -> list[Truth]:
        margin = m.px(avatar.margin)
        x = margin if entry.side == "left" else canvas.width - margin - size
        if avatar.picture:
            owner = getattr(entry, "sender", None) or entry.side
            tile = avatar_tile(avatar.seed * 7919 + sum(map(ord, owner)), size)
            canvas.image.paste(tile, (x, top), rounded_mask(size, size, m.px(3)))
            return []
        colour, ink = avatar.colours[ord(letter) % len(avatar.colours)], style.CHAT_AVATAR_LETTER
        if avatar.fill_tiles:
            bubble = canvas.bubble_style(entry.side)
            colour, ink = bubble.fill, bubble.text
        canvas.draw.rounded_rectangle((x, top, x + size - 1, top + size - 1), m.px(3), fill=colour)
        font_size = round(size * style.CHAT_AVATAR_FONT / style.CHAT_AVATAR_SIZE)
        tw = m.text_width(letter, font_size)
        canvas.text(x + (size - tw) // 2, top, letter, font_size, ink, line_height=size)
        return []          # an avatar is no item of the message list

    return Block(size, paint)


def scene_look(scene: ChatScene) -> Look:
    return Look(scene.scale, scene.font, scene.shape)


def same_speaker(before: Entry, entry: Entry) -> bool:
    """Whether two messages in a row come from one speaker (one side, one sender)."""
    if not (hasattr(before, "side") and hasattr(entry, "side")):
        return False
    return before.side == entry.side and getattr(before, "sender", None) == getattr(entry, "sender", None)


def _layout(scene: ChatScene) -> list[tuple[int, Block]]:
    """(top, block) for every block, nickname rows and avatars included, from y = 0.

    A message's row is as tall as its blocks or its avatar, whichever
    reaches lower.
    """
    m = scene_look(scene)
    placed: list[tuple[int, Block]] = []
    y = 0
    for i, entry in enumerate(scene.entries):
        if i:
            y += m.px(scene.spacing.gap(i, same_speaker(scene.entries[i - 1], entry)))
        row_bottom = y
        if scene.avatars and hasattr(entry, "side"):
            avatar = avatar_block(entry, scene.avatar_look, m)
            avatar_top = y + m.px(scene.avatar_look.top)
            placed.append((avatar_top, avatar))
            row_bottom = avatar_top + avatar.height
        if starts_sender_run(scene.entries, i):
            nick = nickname_block(entry.sender, m)
            placed.append((y, nick))
            y += nick.height + m.px(scene.spacing.nickname_gap)
            if isinstance(entry, Picture):
                y -= m.px(scene.spacing.picture_overlap)
        block = entry_block(entry, scene.width, m)
        placed.append((y, block))
        y = max(y + block.height, row_bottom)
    return placed


def _content_height(placed: list[tuple[int, Block]]) -> int:
    return max((top + block.height for top, block in placed), default=0)


def page_height(scene: ChatScene) -> int:
    """The laid-out page's height: the content with its paddings."""
    m = scene_look(scene)
    return _content_height(_layout(scene)) + m.TOP_PADDING + m.BOTTOM_PADDING


def render_chat(scene: ChatScene) -> RenderedScene:
    m = scene_look(scene)
    placed = _layout(scene)
    content = _content_height(placed)
    needed = content + m.TOP_PADDING + m.BOTTOM_PADDING
    if scene.scroll is not None:
        return render_scrolled(scene, placed, needed, m)
    height = needed if scene.height is None else scene.height
    if height < needed:
        raise ValueError(f"scene {scene.key!r} needs {needed} px of height, "
                         f"more than its height {height}")
    offset = m.TOP_PADDING if scene.anchor == "top" else height - m.BOTTOM_PADDING - content
    canvas = scene_canvas(scene, height, m)
    truth: list[Truth] = []
    for top, block in placed:
        truth.extend(block.paint(canvas, offset + top))
    return canvas.rendered(scene.key, truth)
