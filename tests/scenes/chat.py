"""Lays out and renders a chat scene: entries top to bottom, with nickname rows."""
from __future__ import annotations

from . import style
from .bubbles import (Block, nickname_block, notice_block, quote_bubble_block,
                      text_bubble_block, time_block)
from .canvas import Canvas
from .media import file_block, picture_block, video_block, voice_block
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
        return voice_block(entry)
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


def _layout(scene: ChatScene) -> list[tuple[int, Block]]:
    """(top, block) for every block, nickname rows included, from y = 0."""
    placed: list[tuple[int, Block]] = []
    y = 0
    for i, entry in enumerate(scene.entries):
        if i:
            y += style.ENTRY_GAP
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
    height = needed if scene.height is None else scene.height
    if height < needed:
        raise ValueError(f"scene {scene.key!r} needs {needed} px of height, "
                         f"more than its height {height}")
    offset = style.TOP_PADDING if scene.anchor == "top" else height - style.BOTTOM_PADDING - content
    canvas = Canvas(scene.width, height, style.CHAT_BG, origin=scene.origin, theme=scene.theme)
    truth: list[Truth] = []
    for top, block in placed:
        truth.extend(block.paint(canvas, offset + top))
    return canvas.rendered(scene.key, truth)
