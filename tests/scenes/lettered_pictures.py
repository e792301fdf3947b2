"""Pictures that hold readable text: a page of a document, a table, a phone's
chat screen, a meme with a big caption, a flat card of big print, a
light sheet of a few lines at the body's size and a picture labelled with
a line of big print.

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
from .flat_pictures import PAGE_TONES, RULE_GREY, TABLE_HEADER_FILLS, TEXT_INKS, sticker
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
# A light neutral sheet holding a line or a few of print at the body's size:
# a note card, a receipt, a slide, a cut-out of a document or a web page, a
# screenshot of one chat bubble, a photo with a light band of text at its
# edge.  Its lines do not stand at a bubble's padding from its edges: flush
# with them or far off, on a sheet often wider than they need.
SHEET_FORMS = ("note", "titled", "receipt", "bubble_shot", "edge_band")
SHEET_TONES = ((255, 255, 255), (252, 252, 252), (248, 248, 248), (245, 245, 245), (240, 240, 240),
               (236, 236, 236), (250, 249, 246))
SHEET_FONTS = (13, 15)         # px at 100 %: the body's size (14)
SHEET_FLUSH = (0, 3)           # px at 100 %: a line's inset when it starts at the sheet's edge
SHEET_FAR = (22, 40)           # px at 100 %: a line's inset when it starts far off the edge
SHEET_FLUSH_SHARE = 0.5
SHEET_LINES = (1, 3)
SHEET_FRAME_SHARE = 0.4        # a thin grey frame or a shadow along the sheet's edge
SHEET_FRAMES = ((214, 214, 214), (200, 200, 200), (225, 225, 225))
SHEET_SHADOW = (190, 190, 190)
SHEET_HEADERS = ((242, 242, 242), (24, 144, 255), (7, 193, 96), (250, 140, 22), (64, 64, 64))
SHEET_ACCENT_INKS = ((24, 110, 220), (210, 50, 40), (120, 120, 120))
SHEET_ACCENT_SHARE = 0.35      # of the lines: in an accent ink (a link, a price, a grey note)
SHEET_WORDS = ("合计", "实付", "数量", "单号", "运费", "优惠", "税额", "小计")
SHOT_BACKS = ((237, 237, 237), (245, 245, 245), (232, 232, 232))
SHOT_BUBBLES = ((255, 255, 255), (149, 236, 105), (169, 234, 122))
EDGE_BAND_SHARE = (0.3, 0.5)   # a light band's height over the photo's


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


def _sheet_inset(rng: np.random.Generator, m: Look) -> int:
    """Where a sheet's line starts: flush with its edge or far off it."""
    span = SHEET_FLUSH if rng.random() < SHEET_FLUSH_SHARE else SHEET_FAR
    return m.px(int(rng.integers(span[0], span[1] + 1)))


def _sheet_ink(rng: np.random.Generator) -> RGB:
    return _pick(rng, SHEET_ACCENT_INKS) if rng.random() < SHEET_ACCENT_SHARE else _pick(rng, TEXT_INKS)


def _sheet_lines(draw: ImageDraw.ImageDraw, rng: np.random.Generator, box: Rect, size: int, m: Look,
                 bounds: tuple[int, int], lines: list[tuple[str, Rect]], receipt: bool = False) -> None:
    """A line or a few of body-size print down `box` (x1, y1, x2, y2) from
    an inset of their own; a receipt's lines end in a number at the right."""
    x1, y1, x2, y2 = box
    pitch = int(size * PAGE_PITCH)
    inset = _sheet_inset(rng, m)
    room = y2 - y1 - m.line_box_height(size)
    y = y1 + int(rng.integers(0, max(1, min(pitch // 2, room + 1))))
    for _ in range(int(rng.integers(SHEET_LINES[0], SHEET_LINES[1] + 1))):
        if y + m.line_box_height(size) > y2:
            break
        ink = _sheet_ink(rng)
        if receipt:
            word = _pick(rng, SHEET_WORDS)
            number = f"{int(rng.integers(1, 999))}.{int(rng.integers(0, 100)):02d}"
            right = x2 - inset - m.text_width(number, size)
            if right > x1 + inset + m.text_width(word, size) + size:
                _write(draw, x1 + inset, y, word, size, ink, m, bounds, lines)
                _write(draw, right, y, number, size, ink, m, bounds, lines)
        else:
            pool = vocab.SENTENCES + vocab.CLAUSES + CARD_WORDS
            line = _fitting(_pick(rng, pool), size, x2 - x1 - inset, m)
            if line:
                _write(draw, x1 + inset, y, line, size, ink, m, bounds, lines)
        y += pitch


def _sheet_edge(draw: ImageDraw.ImageDraw, rng: np.random.Generator, w: int, h: int) -> None:
    """Now and then a thin grey frame or a shadow along the sheet's edge."""
    if rng.random() >= SHEET_FRAME_SHARE:
        return
    if rng.random() < 0.6:
        draw.rectangle((0, 0, w - 1, h - 1), outline=_pick(rng, SHEET_FRAMES))
    else:
        draw.line((0, h - 1, w - 1, h - 1), fill=SHEET_SHADOW)
        draw.line((w - 1, 0, w - 1, h - 1), fill=SHEET_SHADOW)


def _bubble_shot(sheet: Image.Image, draw: ImageDraw.ImageDraw, rng: np.random.Generator, size: int, m: Look,
                 lines: list[tuple[str, Rect]]) -> bool:
    """A screenshot of one chat bubble: a line or two on a rounded bubble
    on a phone's grey ground, cut round it with a margin of the ground.
    False, drawing nothing, where not one line fits."""
    w, h = sheet.size
    pad = max(2, size * 2 // 3)
    margin = max(2, int(w * MARGIN_SHARE))
    pitch = int(size * PAGE_PITCH)
    fits = (h - 2 - 2 * pad - m.line_box_height(size)) // pitch + 1
    wrapped = m.wrap(_pick(rng, vocab.SENTENCES), size, w - 2 * margin - 2 * pad)[:min(2, fits)]
    if not wrapped:
        return False
    box_h = (len(wrapped) - 1) * pitch + m.line_box_height(size) + 2 * pad
    draw.rectangle((0, 0, w - 1, h - 1), fill=_pick(rng, SHOT_BACKS))
    fill = _pick(rng, SHOT_BUBBLES)
    bw = max(m.text_width(line, size) for line in wrapped) + 2 * pad
    x = margin if rng.random() < 0.5 else w - margin - bw
    y = (h - box_h) // 2
    draw.rounded_rectangle((x, y, x + bw - 1, y + box_h - 1), max(1, pad // 2), fill=fill)
    for i, line in enumerate(wrapped):
        _write(draw, x + pad, y + pad + i * pitch, line, size, PHONE_INK, m, (w, h), lines)
    return True


def light_sheet(w: int, h: int, seed: int, m: Look) -> Lettered:
    """A light neutral sheet (white, near-white, light grey) holding a line
    or a few of print at the body's size: a note, a card under a title bar
    or a coloured header strip, a receipt, a screenshot of one chat bubble,
    or a photo with a light band of print at its top or bottom edge."""
    rng = np.random.default_rng(seed)
    form = _pick(rng, SHEET_FORMS)
    sheet = Image.new("RGB", (w, h), _pick(rng, SHEET_TONES))
    draw = ImageDraw.Draw(sheet)
    size = max(7, m.px(int(rng.integers(SHEET_FONTS[0], SHEET_FONTS[1] + 1))))
    lines: list[tuple[str, Rect]] = []
    box: Rect = (0, 0, w, h)
    line_h = m.line_box_height(size)
    bar_h = line_h + 2 * max(2, size // 2)
    if form == "bubble_shot" and _bubble_shot(sheet, draw, rng, size, m, lines):
        return Lettered(sheet, tuple(lines))
    if form == "titled" and h >= bar_h + 2 * line_h:
        header = _pick(rng, SHEET_HEADERS)
        draw.rectangle((0, 0, w - 1, bar_h - 1), fill=header)
        on_bar = (255, 255, 255) if sum(header) < 600 else PHONE_INK
        title = _fitting(_pick(rng, vocab.GROUP_TITLES + vocab.FILE_STEMS), size, w - 2 * max(2, size // 2), m)
        if title:
            _write(draw, max(2, size // 2), (bar_h - m.line_box_height(size)) // 2, title, size, on_bar, m, (w, h),
                   lines)
        box = (0, bar_h + max(1, size // 3), w, h)
    if form == "edge_band" and h >= 3 * line_h:
        band = max(line_h + 2, int(h * rng.uniform(*EDGE_BAND_SHARE)))
        at_top = rng.random() < 0.5
        photo_top = band if at_top else 0
        sheet.paste(photo_texture(w, h - band, seed), (0, photo_top))
        box = (0, 0, w, band) if at_top else (0, h - band, w, h)
    _sheet_lines(draw, rng, box, size, m, (w, h), lines, receipt=form == "receipt")
    _sheet_edge(draw, rng, w, h)
    return Lettered(sheet, tuple(lines))




# A picture labelled with one line of big print: a product shot on a light
# ground with its price or name centred under it, a poster whose big title
# stands over a photo, a sticker with a word under its figure, a photo with
# a date stamp in a corner.  The print is bigger than the body's and often
# in a colour (a price's red, a brand's blue); the light ground may be the
# chat's own background (`ground`: a sticker's shows it through).
LABEL_FORMS = ("product", "poster", "word_sticker", "stamped_photo")
LABEL_GROUNDS = ((255, 255, 255), (250, 250, 250), (246, 246, 246), (242, 242, 242), (237, 237, 237),
                 (232, 232, 232), (255, 248, 236), (240, 246, 255), (252, 240, 240))
LABEL_INKS = ((220, 40, 40), (250, 110, 20), (24, 110, 220), (40, 40, 40), (7, 160, 80), (120, 60, 180))
LABEL_FONTS = (18, 34)         # px at 100 %: bigger than the body's (14)
LABEL_INSET = (4, 14)          # px at 100 %: the line's inset from the picture's bottom or top edge
LABEL_WORDS = ("¥ 299", "¥ 59.9", "限时特价", "新品上市", "买一送一", "爆款", "HOT", "NEW", "SALE", "包邮",
               "开工大吉", "谢谢老板", "收到", "加油", "早安", "晚安", "OK", "哈哈哈")
LABEL_FIGURE_SHARE = (0.5, 0.75)   # of the height left over the line: the product or the photo
STAMP_FONTS = (11, 16)         # px at 100 %: a camera's date stamp
STAMP_INK = (255, 150, 40)
LABEL_STROKE = (255, 255, 255)


def _label_line(draw: ImageDraw.ImageDraw, rng: np.random.Generator, w: int, h: int, y_room: tuple[int, int],
                m: Look, lines: list[tuple[str, Rect]], ink: RGB, at_bottom: bool, **style) -> None:
    """One centred line of big print in the rows `y_room` (top, bottom),
    at an inset of its own from the bottom or top of that room."""
    top, bottom = y_room
    size = min(_font_size(rng, LABEL_FONTS, m), max(7, (bottom - top) // 2))
    word = _fitting(_pick(rng, LABEL_WORDS), size, w - 2 * max(3, int(w * MARGIN_SHARE)), m)
    if not word:
        return
    inset = m.px(int(rng.integers(LABEL_INSET[0], LABEL_INSET[1] + 1)))
    box_h = m.line_box_height(size)
    y = bottom - inset - box_h if at_bottom else top + inset
    _write(draw, (w - m.text_width(word, size)) // 2, y, word, size, ink, m, (w, h), lines, **style)


def _product_figure(art: Image.Image, rng: np.random.Generator, box: Rect, seed: int) -> None:
    """A product in `box`: a photo cut-out or a flat shape with a shade."""
    x1, y1, x2, y2 = box
    if x2 - x1 < 8 or y2 - y1 < 8:
        return
    if rng.random() < 0.5:
        art.paste(photo_texture(x2 - x1, y2 - y1, seed), (x1, y1))
        return
    draw = ImageDraw.Draw(art)
    body = tuple(int(v) for v in rng.integers(40, 220, 3))
    shade = tuple(max(0, c - 50) for c in body)
    if rng.random() < 0.5:
        draw.ellipse(box, fill=body, outline=shade, width=max(1, (x2 - x1) // 30))
    else:
        draw.rounded_rectangle(box, max(2, (x2 - x1) // 8), fill=body, outline=shade, width=max(1, (x2 - x1) // 30))
    draw.rectangle((x1 + (x2 - x1) // 3, y1 + (y2 - y1) // 3, x2 - (x2 - x1) // 3, y1 + (y2 - y1) // 2), fill=shade)


def labelled_picture(w: int, h: int, seed: int, m: Look) -> Lettered:
    """A picture labelled with a line of big print (see LABEL_FORMS); a word
    sticker is RGBA, its ground transparent."""
    rng = np.random.default_rng(seed)
    form = _pick(rng, LABEL_FORMS)
    lines: list[tuple[str, Rect]] = []
    ink = _pick(rng, LABEL_INKS)
    if form == "stamped_photo":
        photo = photo_texture(w, h, seed)
        draw = ImageDraw.Draw(photo)
        size = _font_size(rng, STAMP_FONTS, m)
        stamp = f"{int(rng.integers(2015, 2027))}.{int(rng.integers(1, 13)):02d}.{int(rng.integers(1, 29)):02d}"
        inset = m.px(int(rng.integers(LABEL_INSET[0], LABEL_INSET[1] + 1)))
        x = w - inset - m.text_width(stamp, size)
        if x > 0:
            _write(draw, x, h - inset - m.line_box_height(size), stamp, size, STAMP_INK, m, (w, h), lines)
        return Lettered(photo, tuple(lines))
    if form == "word_sticker":
        art = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        figure_h = int(h * rng.uniform(*LABEL_FIGURE_SHARE))
        side = min(w, figure_h)
        art.paste(sticker(side, side, seed), ((w - side) // 2, 0))
        draw = ImageDraw.Draw(art)
        stroke = max(1, m.px(2))
        _label_line(draw, rng, w, h, (figure_h, h), m, lines, ink + (255,), True, stroke_width=stroke,
                    stroke_fill=LABEL_STROKE + (255,))
        return Lettered(art, tuple(lines))
    card = Image.new("RGB", (w, h), _pick(rng, LABEL_GROUNDS))
    margin = max(3, int(w * MARGIN_SHARE))
    line_room = m.line_box_height(m.px(LABEL_FONTS[1])) + m.px(LABEL_INSET[1])
    figure_h = int((h - line_room) * rng.uniform(*LABEL_FIGURE_SHARE))
    if form == "product":
        _product_figure(card, rng, (margin * 2, margin, w - margin * 2, margin + figure_h), seed)
        _label_line(ImageDraw.Draw(card), rng, w, h, (margin + figure_h, h), m, lines, ink, True)
    else:
        card.paste(photo_texture(w, figure_h, seed), (0, h - figure_h))
        _label_line(ImageDraw.Draw(card), rng, w, h, (0, h - figure_h), m, lines, ink, False)
    return Lettered(card, tuple(lines))


LETTERED_PICTURES = {"text_page": text_page, "table_page": table_page, "chat_screen": chat_screen, "meme": meme,
                     "big_print": big_print, "light_sheet": light_sheet, "labelled": labelled_picture}
