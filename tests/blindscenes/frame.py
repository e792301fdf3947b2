"""A message in its place: the content at the bubble column of its side, the
avatar tile beside it and, in a group, the nickname row above it."""
from __future__ import annotations

from .context import ChatContext
from .layout import WHOLE, Block, Item, Placed, Row, union
from .people import Member, Speaker
from .shapes import rounded_mask
from .text import ink_of, ink_op


def tile_op(tile, left: int, top: int, radius: int):
    mask = rounded_mask(tile.width, tile.height, radius)

    def paint(canvas, dy):
        canvas.paste(tile, (left, top + dy), mask)
    return paint


def nickname_row(ctx: ChatContext, member: Member) -> tuple[Placed, Item]:
    """The nickname row with its ink top at y = 0, left at the bubble column."""
    look = ctx.look
    face = look.font(look.nick_size)
    x = look.column_left
    spans = [(ink_of(face, member.nick_text), look.nick_ink)]
    if member.suffix_text:
        spans.append((ink_of(face, member.suffix_text), member.accent))
    inked = [ink for ink, _ in spans if ink.mask is not None]
    baseline = -min(ink.box[1] for ink in inked)
    placed = Placed()
    pen = x
    rects = []
    for ink, colour in spans:
        placed.ops.append(ink_op(ink, colour, pen, baseline))
        if ink.mask is not None:
            rects.append(ink.at(pen, baseline))
        pen += ink.advance
    rect = union(rects)
    placed.rows.append(Row(member.row_text, rect))
    item = Item("sender", "left", member.row_text, rect, WHOLE, {})
    placed.items.append(item)
    return placed, item


def message_block(ctx: ChatContext, speaker: Speaker, content, with_nick: bool) -> tuple[Block, Item | None]:
    """The block of one message; also the nickname row's item when drawn."""
    look = ctx.look
    placed = Placed()
    content_top = 0
    avatar_top = look.px(look.avatar_drop)
    sender = None
    if with_nick:
        nick_placed, sender = nickname_row(ctx, speaker.member)
        placed.add(nick_placed)
        content_top = sender.rect[3] + look.px(look.nick_gap)
        avatar_top = 0
    left = look.column_left if speaker.side == "left" else look.column_right - content.width
    placed.add(content.place(left, content_top, speaker.side))
    bottom = content_top + content.height
    if look.avatars:
        size = look.px(look.avatar)
        margin = look.px(look.avatar_margin)
        avatar_left = margin if speaker.side == "left" else look.width - margin - size
        placed.ops.insert(0, tile_op(ctx.tile(speaker.member), avatar_left, avatar_top, look.px(look.avatar_radius)))
        bottom = max(bottom, avatar_top + size)
    return Block(speaker.key, bottom, placed), sender
