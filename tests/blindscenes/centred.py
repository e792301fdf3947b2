"""Centred rows: time rows and notices, plain or on a pill."""
from __future__ import annotations

from .context import ChatContext
from .layout import WHOLE, Block, Item, Placed, Row, union
from .shapes import rounded_box_op
from .text import baseline_in_slot, ink_of, ink_op, wrap

PLAIN_SLOT = 1.4
PILL_SLOT = 1.7
PILL_PAD_X = 7
NOTICE_RADIUS = 4


def _centred_lines(ctx: ChatContext, lines: list[str], size: int, slot_ratio: float, colour):
    look = ctx.look
    face = look.font(size)
    size_px = look.px(size)
    slot = round(size_px * slot_ratio)
    placed = Placed()
    rows = []
    for index, line in enumerate(lines):
        ink = ink_of(face, line)
        if ink.mask is None:
            continue
        x = (look.width - (ink.box[2] - ink.box[0])) // 2 - ink.box[0]
        baseline = baseline_in_slot(index * slot, slot, size_px)
        placed.ops.append(ink_op(ink, colour, x, baseline))
        rows.append(Row(line, ink.at(x, baseline)))
    placed.rows.extend(rows)
    return placed, rows, slot * len(lines)


def _with_pill(ctx: ChatContext, placed: Placed, rows: list[Row], height: int, pill, radius: int | None):
    if pill is None:
        return
    look = ctx.look
    ink = union(row.rect for row in rows)
    box = (ink[0] - look.px(PILL_PAD_X), 0, ink[2] + look.px(PILL_PAD_X), height)
    placed.ops.insert(0, rounded_box_op(box, pill, height // 2 if radius is None else radius))


def time_block(ctx: ChatContext, text: str) -> Block:
    look = ctx.look
    pill = look.time_pill
    placed, rows, height = _centred_lines(ctx, [text], look.time_size, PILL_SLOT if pill else PLAIN_SLOT,
                                          look.time_ink)
    _with_pill(ctx, placed, rows, height, pill, None)
    placed.items.append(Item("time", "", text, rows[0].rect, WHOLE, {}))
    return Block("center", height, placed)


def notice_block(ctx: ChatContext, text: str) -> Block:
    look = ctx.look
    pill = look.notice_pill
    room = look.max_notice_width - (2 * look.px(PILL_PAD_X) if pill else 0)
    lines = wrap(text, look.font(look.notice_size), room)
    placed, rows, height = _centred_lines(ctx, lines, look.notice_size, PILL_SLOT if pill else PLAIN_SLOT,
                                          look.time_ink)
    _with_pill(ctx, placed, rows, height, pill, None if len(lines) == 1 else look.px(NOTICE_RADIUS))
    joined = "".join(row.text for row in rows)
    placed.items.append(Item("system", "center", joined, union(r.rect for r in rows), WHOLE, {}))
    return Block("center", height, placed)
