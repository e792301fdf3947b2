"""A chat's message list: entries stacked top to bottom with the client's
gaps, long enough for the view the plan asks for."""
from __future__ import annotations

from .centred import notice_block, time_block
from .context import ChatContext
from .entries import CONTENT_MAKERS
from .frame import message_block
from .layout import Block
from .plan import Plan
from .script import Script
from . import vocab_things

LONG_CHAT_SPAN = (1.3, 3.0)    # content height over the view's, for a chat longer than the view
SHORT_CHAT_FILL = (0.3, 0.95)  # the share of the view a short chat fills at most
MAX_ENTRIES = 400


def _centred_block(ctx: ChatContext, kind: str) -> Block:
    if kind == "time":
        return time_block(ctx, vocab_things.time_row(ctx.rng))
    text = ctx.clean(vocab_things.notice(ctx.rng, ctx.names(), ctx.group_title, private=not ctx.group))
    return notice_block(ctx, text)


class ChatBuilder:
    """Turns the script's entries into blocks, tracking runs of one sender."""

    def __init__(self, ctx: ChatContext):
        self.ctx = ctx
        self.run_key: str | None = None
        self.run_sender = None

    def block(self, say) -> Block:
        ctx = self.ctx
        if say.speaker is None:
            self.run_key = None
            return _centred_block(ctx, say.kind)
        speaker = say.speaker
        content = CONTENT_MAKERS[say.kind](ctx, speaker)
        if speaker.side == "right":
            self.run_key = None
            return message_block(ctx, speaker, content, with_nick=False)[0]
        new_run = speaker.key != self.run_key
        with_nick = ctx.group and (new_run or ctx.look.repeat_nick)
        block, sender = message_block(ctx, speaker, content, with_nick)
        if with_nick:
            self.run_sender = sender
        self.run_key = speaker.key
        if ctx.group:
            for item in block.placed.items:
                if item.kind != "sender":
                    item.sender = self.run_sender
        return block


def _gap(ctx: ChatContext, above: Block, below: Block) -> int:
    look = ctx.look
    same = above.speaker == below.speaker and above.speaker != "center"
    base = look.gap_same if same else look.gap_other
    return look.px(base + ctx.rng.randint(-1, 1))


def build_chat(ctx: ChatContext, plan: Plan) -> tuple[list[Block], int]:
    """The blocks placed in chat coordinates, and the content's full height."""
    look, rng = ctx.look, ctx.rng
    long_chat = plan.view in ("scroll", "end")
    limit = plan.height * (rng.uniform(*LONG_CHAT_SPAN) if long_chat else rng.uniform(*SHORT_CHAT_FILL))
    builder = ChatBuilder(ctx)
    blocks: list[Block] = []
    y = look.px(look.list_pad_top)
    for say in Script(rng, ctx.members, ctx.own):
        block = builder.block(say)
        top = y + (_gap(ctx, blocks[-1], block) if blocks else 0)
        bottom = top + block.height + look.px(look.list_pad_bottom)
        if not long_chat and blocks and bottom > limit:
            break
        block.top = top
        blocks.append(block)
        y = top + block.height
        if (long_chat and y > limit) or len(blocks) >= MAX_ENTRIES:
            break
    return blocks, y + look.px(look.list_pad_bottom)


def view_offset(plan: Plan, content_height: int, rng) -> int:
    """Where chat y = 0 stands in the view."""
    if plan.view == "top" or content_height <= plan.height and plan.view != "bottom":
        return 0
    if plan.view in ("bottom", "end"):
        return plan.height - content_height
    return -rng.randint(0, content_height - plan.height)
