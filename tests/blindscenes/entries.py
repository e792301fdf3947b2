"""The content of each kind of entry, drawn from the vocabulary and measured
in the scene's look."""
from __future__ import annotations

from . import vocab_talk, vocab_things
from .bubbles import QuoteContent, TextContent, VoiceContent, quote_text_width
from .context import ChatContext
from .filecard import CARD_HEIGHT, CARD_WIDTH, MAX_NAME_LINES, FileContent, name_width
from .media import PictureContent, StickerContent, VideoContent, thumbnail_op
from .text import ink_of, wrap

PARAGRAPH_LINES = (2, 6)
MAX_QUOTED_LINES = 4
QUOTE_SHORT_SHARE = 0.3
QUOTE_SEVERAL_SHARE = 0.2
QUOTE_THUMB = (36, 44)
VOICE_SECONDS = (1, 60)
VOICE_GAP = (4, 8)
PICTURE_SIDE = (60, 260)
PHONE_SHOT = (90, 200)
PICTURE_MAKERS = (("photo", 5), ("document", 2), ("screenshot", 2), ("product", 1))
CAPTION_SIZE = (12, 16)
CAPTION_MIN_WIDTH = 120
STICKER_SIDE = (60, 120)
VIDEO_HEIGHT = (64, 260)
VIDEO_SHAPES = ((16 / 9, 4), (4 / 3, 3), (9 / 16, 2), (3 / 4, 1))
VIDEO_LIGHT_SHARE = 0.25
VIDEO_MARK_SHARE = (0.25, 0.35)
VIDEO_BADGE_INSET = (4, 8)
VIDEO_BADGE_SIZE = (11, 12)
MEDIA_MAX_SIDE = 260
SENTENCE_ENDINGS = "。！？!?.~…"


def _clean_text(ctx: ChatContext, make) -> str:
    """A text made by `make()` that keeps something once undrawable characters go."""
    while True:
        text = ctx.clean(make())
        if text:
            return text


def _lines(ctx: ChatContext, text: str) -> list[str]:
    look = ctx.look
    return wrap(text, look.font(look.body_size), look.max_text_width)


def _text(ctx: ChatContext, text: str, form: str) -> TextContent:
    return TextContent(ctx.look, _lines(ctx, text), {"form": form})


def text(ctx, speaker):
    return _text(ctx, _clean_text(ctx, lambda: vocab_talk.sentence(ctx.rng)), "text")


def short(ctx, speaker):
    return _text(ctx, _clean_text(ctx, lambda: vocab_talk.short_reply(ctx.rng)), "short")


def mention(ctx, speaker):
    others = [m.nick for m in ctx.members if m.key != speaker.member.key] or [ctx.own.nick]
    name = ctx.rng.choice(others)
    return _text(ctx, _clean_text(ctx, lambda: vocab_talk.mention(ctx.rng, name)), "mention")


def paragraph(ctx, speaker):
    rng = ctx.rng
    wanted = rng.randint(*PARAGRAPH_LINES)
    family = vocab_talk.topic(rng)
    body = ""
    while True:
        said = _clean_text(ctx, lambda: vocab_talk.sentence(rng, family=family))
        if said[-1] not in SENTENCE_ENDINGS:
            said += rng.choice("。，")
        longer = body + said
        count = len(_lines(ctx, longer))
        if count > PARAGRAPH_LINES[1] and body:
            break
        body = longer
        if count >= wanted:
            break
    return _text(ctx, body.rstrip("，"), "paragraph")


def _quoted_text(ctx: ChatContext) -> str:
    rng = ctx.rng
    draw = rng.random()
    if draw < QUOTE_SHORT_SHARE:
        return _clean_text(ctx, lambda: vocab_talk.short_reply(rng))
    if draw < QUOTE_SHORT_SHARE + QUOTE_SEVERAL_SHARE:
        return _clean_text(ctx, lambda: vocab_talk.sentence(rng) + "，" + vocab_talk.sentence(rng))
    return _clean_text(ctx, lambda: vocab_talk.sentence(rng))


def _quote(ctx, speaker, picture: bool):
    look, rng = ctx.look, ctx.rng
    author = rng.choice([m.nick for m in ctx.members] + [ctx.own.nick])
    author_line = author + rng.choice((":", "："))
    width = quote_text_width(look)
    face = look.font(look.body_size - 1)
    quoted_lines = None
    quoted = "图片"
    if not picture:
        while True:
            quoted_lines = wrap(_quoted_text(ctx), face, width)
            if len(quoted_lines) <= MAX_QUOTED_LINES:
                break
        quoted = "".join(quoted_lines)
    make_reply = vocab_talk.short_reply if rng.random() < 0.3 else vocab_talk.sentence
    reply = _lines(ctx, _clean_text(ctx, lambda: make_reply(rng)))
    thumb = look.px(rng.randint(*QUOTE_THUMB))
    seed = ctx.seed()
    radius = look.px(2)
    extras = {"form": "quote_picture" if picture else "quote", "author": author, "author_line": author_line,
              "quoted": quoted}
    return QuoteContent(look, author_line, quoted_lines, reply, thumb,
                        lambda rect: thumbnail_op(rect, "photo", seed, radius), extras)


def quote(ctx, speaker):
    return _quote(ctx, speaker, picture=False)


def quote_picture(ctx, speaker):
    return _quote(ctx, speaker, picture=True)


def file(ctx, speaker):
    look, rng = ctx.look, ctx.rng
    card_width = rng.randint(*CARD_WIDTH)
    face = look.font(look.body_size)
    while True:
        name = _clean_text(ctx, lambda: vocab_things.file_name(rng))
        lines = wrap(name, face, name_width(look, look.px(card_width)))
        if len(lines) <= MAX_NAME_LINES:
            break
    return FileContent(look, lines, name, vocab_things.file_size(rng), card_width, rng.randint(*CARD_HEIGHT),
                       rng.random())


def _voice(ctx, transcript: bool):
    rng = ctx.rng
    seconds = rng.randint(*VOICE_SECONDS)
    lines = _lines(ctx, _clean_text(ctx, lambda: vocab_talk.sentence(rng))) if transcript else None
    return VoiceContent(ctx.look, seconds, lines, rng.choice((2, 3)), rng.randint(*VOICE_GAP))


def voice(ctx, speaker):
    return _voice(ctx, transcript=False)


def voice_text(ctx, speaker):
    return _voice(ctx, transcript=True)


def _picture_size(ctx: ChatContext, maker: str) -> tuple[int, int]:
    rng = ctx.rng
    if maker == "screenshot" and rng.random() < 0.5:
        return PHONE_SHOT
    if maker == "document":
        width = rng.randint(90, 200)
        return width, min(PICTURE_SIDE[1], round(width * rng.uniform(1.2, 1.45)))
    return rng.randint(*PICTURE_SIDE), rng.randint(*PICTURE_SIDE)


def picture(ctx, speaker, caption: bool = False):
    look, rng = ctx.look, ctx.rng
    maker = rng.choices([m for m, _ in PICTURE_MAKERS], [w for _, w in PICTURE_MAKERS])[0]
    if caption:
        maker = rng.choice(("photo", "product"))
    width, height = _picture_size(ctx, maker)
    if not caption:
        return PictureContent(look, maker, look.px(width), look.px(height), ctx.seed())
    width = max(width, CAPTION_MIN_WIDTH)
    height = max(height, CAPTION_MIN_WIDTH // 2)
    while True:
        ink = ink_of(look.font(rng.randint(*CAPTION_SIZE)), _clean_text(ctx, lambda: vocab_things.caption(rng)))
        if ink.box[2] - ink.box[0] < look.px(width) - 2 * look.px(8):
            break
    on_band = maker == "photo" or rng.random() < 0.3
    colour = (255, 255, 255) if on_band else (rng.randint(200, 230), 40, 40)
    return PictureContent(look, maker, look.px(width), look.px(height), ctx.seed(), ink, on_band, colour)


def caption(ctx, speaker):
    return picture(ctx, speaker, caption=True)


def sticker(ctx, speaker):
    return StickerContent(ctx.look, ctx.look.px(ctx.rng.randint(*STICKER_SIDE)), ctx.seed())


def video(ctx, speaker):
    look, rng = ctx.look, ctx.rng
    ratio = rng.choices([a for a, _ in VIDEO_SHAPES], [w for _, w in VIDEO_SHAPES])[0]
    height = rng.randint(*VIDEO_HEIGHT)
    width = round(height * ratio)
    if width > MEDIA_MAX_SIDE:
        width, height = MEDIA_MAX_SIDE, round(MEDIA_MAX_SIDE / ratio)
    width = max(width, 48)
    maker = "product" if rng.random() < VIDEO_LIGHT_SHARE else "photo"
    ring = maker == "photo" and rng.random() < 0.5   # a white ring would vanish on a light shot
    return VideoContent(look, maker, look.px(width), look.px(height), ctx.seed(), vocab_things.duration(rng),
                        rng.uniform(*VIDEO_MARK_SHARE), ring, rng.random() < 0.6,
                        rng.randint(*VIDEO_BADGE_INSET), rng.randint(*VIDEO_BADGE_SIZE))


CONTENT_MAKERS = {
    "text": text, "short": short, "mention": mention, "paragraph": paragraph, "quote": quote,
    "quote_picture": quote_picture, "file": file, "voice": voice, "voice_text": voice_text,
    "picture": picture, "caption": caption, "sticker": sticker, "video": video,
}
