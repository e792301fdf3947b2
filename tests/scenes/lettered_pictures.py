"""Pictures that hold readable text: a page of a document, a table, a phone's
chat screen, a meme with a big caption and a flat card of big print.

Unlike the word bars of `flat_pictures`, their lines are glyphs a reader
reads: each maker returns the picture and the lines drawn in it (the text
and its ink rect in the picture's pixels), which the scene records as text
a perfect reader gives.  The lines belong to the picture, never to a
message of the chat around it.  Sizes are px at 100 % scaled by the look.
"""
from __future__ import annotations

from dataclasses import dataclass

import numpy as np
from PIL import Image, ImageDraw

from . import vocabulary as vocab
from .flat_pictures import PAGE_TONES, RULE_GREY, TABLE_HEADER_FILLS, TEXT_INKS
from .look import Look
from .photos import photo_texture
from .style import RGB

Rect = tuple[int, int, int, int]

PAGE_FONTS = (8, 11)           # px at 100 %: a page's or a table's text, shrunk with the thumbnail (the body's is 14)
PAGE_PITCH = 1.55              # line pitch over the font size
TITLE_OVER_BODY = 1.3          # a page's title font over its body font
MARGIN_SHARE = 0.07            # of the picture's width: a page's margin
TABLE_HEADS = ("品名", "数量", "单价", "金额", "规格", "日期", "备注", "型号")
TABLE_WORDS = ("纸箱", "胶带", "样品", "A4纸", "标签", "托盘", "已发", "待定", "合格", "退回", "华东", "加急")
PHONE_CHAT_BGS = ((237, 237, 237), (245, 245, 245), (255, 255, 255))
PHONE_BUBBLES = ((255, 255, 255), (149, 236, 105), (169, 234, 122))
PHONE_FONTS = (8, 11)          # px at 100 %
PHONE_INK = (25, 25, 25)
PHONE_CHARS_ACROSS = 12        # a phone screen's font is at most its width over this
MEME_FONTS = (20, 30)          # px at 100 %
MEME_CAPTIONS = ("收到！", "我太难了", "好的老板", "马上安排", "在吗", "冲鸭", "辛苦了", "明天见", "已阅",
                 "没问题", "谢谢老板", "下班了")
MEME_STROKE = (20, 20, 20)
# A card or a screen's cut-out in exact colours: a line or two of print at
# the body's size or bigger, Latin, digits or CJK, on a flat sheet.
CARD_FONTS = (14, 26)          # px at 100 %
CARD_SHEETS = ((255, 255, 255), (250, 250, 250), (242, 242, 242), (232, 243, 255), (255, 248, 220),
               (230, 246, 236), (40, 44, 52), (7, 193, 96), (24, 144, 255))
CARD_WORDS = ("SALE 50%", "Total: 128.00", "Order #20931", "Wi-Fi kx-guest", "OK", "PASS", "No. 3", "Room 1204",
              "ID 88310274", "v2.4.1", "HELLO", "Tel 021-5566", "门票", "已付款", "¥ 299", "提货码 8842")
CARD_BAND_SHARE = 0.3          # a caption band's height over the card's, under a photo


@dataclass(frozen=True)
class Lettered:
    """A picture and its readable lines: (text, ink rect in the picture)."""

    image: Image.Image
    lines: tuple[tuple[str, Rect], ...]


def _pick(rng: np.random.Generator, options: tuple):
    return options[int(rng.integers(len(options)))]


def _font_size(rng: np.random.Generator, sizes: tuple[int, int], m: Look) -> int:
    return max(7, m.px(int(rng.integers(sizes[0], sizes[1] + 1))))


def _write(draw: ImageDraw.ImageDraw, x: int, y: int, text: str, size: int, ink: RGB, m: Look,
           bounds: tuple[int, int], lines: list[tuple[str, Rect]], **style) -> int:
    """Draw `text` at (x, y); note its ink rect when it lies inside `bounds`
    (the picture's width and height). Returns the rect's right edge."""
    font = m.font(size)
    stroke = style.get("stroke_width", 0)
    draw.text((x, y), text, font=font, fill=ink, anchor="la", **style)
    box = tuple(int(v) for v in draw.textbbox((x, y), text, font=font, anchor="la", stroke_width=stroke))
    w, h = bounds
    if box[0] >= 0 and box[1] >= 0 and box[2] <= w and box[3] <= h and text.strip():
        lines.append((text, box))
    return box[2]


def _fitting(text: str, size: int, width: int, m: Look) -> str:
    """`text` cut at the end until it fits `width` px."""
    while text and m.text_width(text, size) > width:
        text = text[:-1]
    return text


def _blank_page(w: int, h: int, seed: int, m: Look):
    """A page's draw: its random source, the sheet, a pen on it, the ink, the
    print's size and the margin."""
    rng = np.random.default_rng(seed)
    page = Image.new("RGB", (w, h), _pick(rng, PAGE_TONES))
    draw = ImageDraw.Draw(page)
    ink = _pick(rng, TEXT_INKS)
    size = _font_size(rng, PAGE_FONTS, m)
    return rng, page, draw, ink, size, max(3, int(w * MARGIN_SHARE))


def text_page(w: int, h: int, seed: int, m: Look) -> Lettered:
    """A document page: a centred title, then lines of text to the bottom margin."""
    rng, page, draw, ink, size, margin = _blank_page(w, h, seed, m)
    lines: list[tuple[str, Rect]] = []
    title_size = int(size * TITLE_OVER_BODY)
    title = _fitting(_pick(rng, vocab.FILE_STEMS), title_size, w - 2 * margin, m)
    y = margin
    if title:
        _write(draw, (w - m.text_width(title, title_size)) // 2, y, title, title_size, ink, m, (w, h), lines)
    y += int(title_size * PAGE_PITCH) + size // 2
    pitch = int(size * PAGE_PITCH)
    text = "，".join(_pick(rng, vocab.CLAUSES) for _ in range(12))
    for line in m.wrap(text, size, w - 2 * margin):
        if y + pitch > h - margin:
            break
        _write(draw, margin, y, line, size, ink, m, (w, h), lines)
        y += pitch
    return Lettered(page, tuple(lines))


def table_page(w: int, h: int, seed: int, m: Look) -> Lettered:
    """A ruled table: a tinted header row of column names, rows of short words and numbers."""
    rng, page, draw, ink, size, margin = _blank_page(w, h, seed, m)
    pitch = int(size * PAGE_PITCH * 1.2)
    cols = int(rng.integers(2, 4))
    x1, x2 = margin, w - margin
    xs = [x1 + (x2 - x1) * c // cols for c in range(cols + 1)]
    rows = max(1, (h - 2 * margin) // pitch)
    y1 = margin
    draw.rectangle((x1, y1, x2 - 1, y1 + pitch - 1), fill=_pick(rng, TABLE_HEADER_FILLS))
    lines: list[tuple[str, Rect]] = []
    heads = list(rng.permutation(len(TABLE_HEADS)))
    pad = max(2, size // 3)
    for r in range(rows):
        top = y1 + r * pitch + (pitch - m.line_box_height(size)) // 2
        for c in range(cols):
            if r == 0:
                word = TABLE_HEADS[heads[c]]
            elif c == 0:
                word = _pick(rng, TABLE_WORDS)
            else:
                word = str(int(rng.integers(1, 999)))
            word = _fitting(word, size, xs[c + 1] - xs[c] - 2 * pad, m)
            if word:
                _write(draw, xs[c] + pad, top, word, size, ink, m, (w, h), lines)
    for r in range(rows + 1):
        draw.line((x1, y1 + r * pitch, x2 - 1, y1 + r * pitch), fill=RULE_GREY)
    for x in xs:
        draw.line((min(x, x2 - 1), y1, min(x, x2 - 1), y1 + rows * pitch), fill=RULE_GREY)
    return Lettered(page, tuple(lines))


def chat_screen(w: int, h: int, seed: int, m: Look) -> Lettered:
    """A phone's chat screen: a title bar, then bubbles left and right with
    a line or two of text each, beside small avatars."""
    rng = np.random.default_rng(seed)
    back = _pick(rng, PHONE_CHAT_BGS)
    shot = Image.new("RGB", (w, h), back)
    draw = ImageDraw.Draw(shot)
    size = min(_font_size(rng, PHONE_FONTS, m), max(7, w // PHONE_CHARS_ACROSS))
    lines: list[tuple[str, Rect]] = []
    bar_h = int(size * 2.4)
    draw.rectangle((0, 0, w - 1, bar_h - 1), fill=(247, 247, 247))
    title = _fitting(_pick(rng, vocab.GROUP_TITLES), size, w - 4 * size, m)
    if title:
        _write(draw, (w - m.text_width(title, size)) // 2, (bar_h - m.line_box_height(size)) // 2, title, size,
               PHONE_INK, m, (w, h), lines)
    avatar = int(size * 1.8)
    pad = max(2, size // 3)
    pitch = m.line_box_height(size) + pad
    y = bar_h + pad
    room = w - 2 * (avatar + 2 * pad) - 2 * pad
    while True:
        wrapped = m.wrap(_pick(rng, vocab.SENTENCES + vocab.SHORT_REPLIES), size, room)[:2]
        box_h = len(wrapped) * pitch + pad
        if y + box_h > h - pad or not wrapped:
            break
        own = rng.random() < 0.45
        bw = max(m.text_width(line, size) for line in wrapped) + 2 * pad
        ax = w - pad - avatar if own else pad
        bx = ax - pad - bw if own else ax + avatar + pad
        draw.rectangle((ax, y, ax + avatar - 1, y + avatar - 1), fill=tuple(int(v) for v in rng.integers(60, 200, 3)))
        fill = _pick(rng, PHONE_BUBBLES[1:]) if own else PHONE_BUBBLES[0]
        if fill == back:
            fill = (250, 250, 250)
        draw.rounded_rectangle((bx, y, bx + bw - 1, y + box_h - 1), max(1, pad // 2), fill=fill)
        for i, line in enumerate(wrapped):
            _write(draw, bx + pad, y + pad + i * pitch, line, size, PHONE_INK, m, (w, h), lines)
        y += max(box_h, avatar) + 2 * pad
    return Lettered(shot, tuple(lines))


def meme(w: int, h: int, seed: int, m: Look) -> Lettered:
    """A photo with a big white caption in a dark outline at its top or bottom."""
    rng = np.random.default_rng(seed)
    photo = photo_texture(w, h, seed)
    draw = ImageDraw.Draw(photo)
    size = min(_font_size(rng, MEME_FONTS, m), max(7, h // 3))
    stroke = max(1, size // 12)
    caption = _fitting(_pick(rng, MEME_CAPTIONS), size, w - 2 * stroke - 4, m)
    lines: list[tuple[str, Rect]] = []
    if caption:
        x = (w - m.text_width(caption, size)) // 2
        box_h = m.line_box_height(size)
        y = stroke + 2 if rng.random() < 0.5 else h - box_h - stroke - 2
        _write(draw, x, y, caption, size, (255, 255, 255), m, (w, h), lines, stroke_width=stroke,
               stroke_fill=MEME_STROKE)
    return Lettered(photo, tuple(lines))


def big_print(w: int, h: int, seed: int, m: Look) -> Lettered:
    """A flat card in exact colours: a line or two of big print, left or
    centred; now and then a photo above with the print on a band under it."""
    rng = np.random.default_rng(seed)
    sheet = _pick(rng, CARD_SHEETS)
    ink = (250, 250, 250) if sum(sheet) < 450 else _pick(rng, TEXT_INKS)
    card = Image.new("RGB", (w, h), sheet)
    top = 0
    if rng.random() < 0.3:
        top = h - max(4, int(h * CARD_BAND_SHARE))
        card.paste(photo_texture(w, top, seed), (0, 0))
    draw = ImageDraw.Draw(card)
    room = h - top
    size = min(_font_size(rng, CARD_FONTS, m), max(7, room // 3))
    margin = max(3, int(w * MARGIN_SHARE))
    pitch = int(size * PAGE_PITCH)
    count = 1 if room < 2 * pitch + 2 * margin or rng.random() < 0.5 else 2
    centred = rng.random() < 0.5
    y = top + (room - count * pitch) // 2
    lines: list[tuple[str, Rect]] = []
    for _ in range(count):
        word = _fitting(_pick(rng, CARD_WORDS), size, w - 2 * margin, m)
        if word:
            x = (w - m.text_width(word, size)) // 2 if centred else margin
            _write(draw, x, y, word, size, ink, m, (w, h), lines)
        y += pitch
    return Lettered(card, tuple(lines))


LETTERED_PICTURES = {"text_page": text_page, "table_page": table_page, "chat_screen": chat_screen, "meme": meme,
                     "big_print": big_print}
