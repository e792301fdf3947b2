"""Lays out and renders a chat scene: entries top to bottom, with nickname rows."""
from __future__ import annotations

from . import fonts, style
from .bubbles import (Block, nickname_block, notice_block, quote_bubble_block,
                      text_bubble_block, time_block)
from .canvas import Canvas
from .media import file_block, picture_block, video_block, voice_block
from .viewport import render_scrolled
from .model import (ChatScene, Entry, File, Notice, Picture, Quote, RenderedScene, Text, Time,
                    Truth, Video, Voice)


def entry_block(entry: Entry, view_width: int) -> Block:
    """The measured block of one entry (without its nickname row)."""
    if isinstance(entry, Time):
        return time_block(entry, view_width)
    if isinstance(entry, Notice):
        return notice_block(entry, view_width)
    if isinstance(entry, Text):
        return text_bubble_block(entry, view_width)
    if isinstance(entry, Quote):
        return quote_bubble_block(entry, view_width)
    if isinstance(entry, Picture):
        return picture_block(entry)
    if isinstance(entry, Video):
        return video_block(entry)
    if isinstance(entry, Voice):
        return voice_block(entry, view_width)
    if isinstance(entry, File):
        return file_block(entry)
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


def avatar_block(entry: Entry) -> Block:
    """The avatar beside a message: a letter on a coloured square, at the column's edge."""
    size = style.CHAT_AVATAR_SIZE
    letter = avatar_letter(entry)

    def paint(canvas: Canvas, top: int) -> list[Truth]:
        x = style.CHAT_AVATAR_MARGIN if entry.side == "left" else canvas.width - style.CHAT_AVATAR_MARGIN - size
        colour = style.CHAT_AVATAR_COLOURS[ord(letter) % len(style.CHAT_AVATAR_COLOURS)]
        canvas.draw.rounded_rectangle((x, top, x + size - 1, top + size - 1), 3, fill=colour)
        tw = fonts.text_width(letter, style.CHAT_AVATAR_FONT)
        canvas.text(x + (size - tw) // 2, top, letter, style.CHAT_AVATAR_FONT, style.CHAT_AVATAR_LETTER,
                    line_height=size)
        return []          # an avatar is no item of the message list

    return Block(size, paint)


def _layout(scene: ChatScene) -> list[tuple[int, Block]]:
    """(top, block) for every block, nickname rows and avatars included, from y = 0."""
    placed: list[tuple[int, Block]] = []
    y = 0
    for i, entry in enumerate(scene.entries):
        if i:
            y += style.ENTRY_GAP
        if scene.avatars and hasattr(entry, "side"):
            placed.append((y, avatar_block(entry)))
        if starts_sender_run(scene.entries, i):
            nick = nickname_block(entry.sender)
            placed.append((y, nick))
            y += nick.height + style.NICKNAME_GAP
        block = entry_block(entry, scene.width)
        placed.append((y, block))
        y += block.height
    return placed


def _content_height(placed: list[tuple[int, Block]]) -> int:
    return max((top + block.height for top, block in placed), default=0)


def render_chat(scene: ChatScene) -> RenderedScene:
    placed = _layout(scene)
    content = _content_height(placed)
    needed = content + style.TOP_PADDING + style.BOTTOM_PADDING
    if scene.scroll is not None:
        return render_scrolled(scene, placed, needed)
    height = needed if scene.height is None else scene.height
    if height < needed:
        raise ValueError(f"scene {scene.key!r} needs {needed} px of height, "
                         f"more than its height {height}")
    offset = style.TOP_PADDING if scene.anchor == "top" else height - style.BOTTOM_PADDING - content
    canvas = Canvas(scene.width, height, style.CHAT_BG, origin=scene.origin, theme=scene.theme,
                    avatars=scene.avatars)
    truth: list[Truth] = []
    for top, block in placed:
        truth.extend(block.paint(canvas, offset + top))
    return canvas.rendered(scene.key, truth)
