"""Pictures, video thumbnails, voice bubbles and file cards."""
from __future__ import annotations

import colorsys

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

from . import fonts, style
from .bubbles import Block, bubble_max_text_width, collapse_blanks, draw_bubble_shape
from .canvas import Canvas
from .model import File, Picture, Truth, Video, Voice
from .style import RGB

PHOTO_GRID = (4, 3)            # low-frequency colour field, cells across and down
PHOTO_SHAPES = (6, 11)         # number of shapes, inclusive range
PHOTO_NOISE_SIGMA = 14.0
# Photo colours: muted, and never the hues of the client's green or blue bubbles.
PHOTO_HUE_RANGES = ((0.0, 0.13), (0.75, 1.0))
PHOTO_SATURATION = (0.15, 0.6)
PHOTO_VALUE = (0.25, 0.9)
VIDEO_DARKEN = 0.72
VIDEO_BLUR_RADIUS = 2.0
PLAY_DISK_ALPHA = 96
BADGE_ALPHA = 120
FILE_NAME_MAX_LINES = 2
CAPTION_FONT = 16              # text printed inside a picture
CAPTION_PAD = 6
CAPTION_STRIP_ALPHA = 150
TRANSCRIPT_GAP = 6             # between a voice bubble and its transcript
TRANSCRIPT_DONE = "√转换完成"    # the client's completion mark under a transcript

_FILE_ICONS: dict[str, tuple[RGB, str]] = {
    "doc": ((43, 87, 154), "W"), "docx": ((43, 87, 154), "W"),
    "xls": ((29, 111, 66), "X"), "xlsx": ((29, 111, 66), "X"), "csv": ((29, 111, 66), "X"),
    "ppt": ((196, 80, 40), "P"), "pptx": ((196, 80, 40), "P"),
    "pdf": ((200, 48, 44), "PDF"),
    "zip": ((204, 150, 30), "ZIP"), "rar": ((204, 150, 30), "RAR"), "7z": ((204, 150, 30), "7Z"),
    "mp4": ((120, 80, 190), ""), "mov": ((120, 80, 190), ""),
}
_DEFAULT_FILE_ICON: tuple[RGB, str] = ((120, 130, 145), "")


# --- textures -------------------------------------------------------------------
def photo_colour(rng: np.random.Generator) -> RGB:
    """A muted photo colour whose hue is never bubble green or bubble blue."""
    lo, hi = PHOTO_HUE_RANGES[int(rng.integers(len(PHOTO_HUE_RANGES)))]
    rgb = colorsys.hsv_to_rgb(rng.uniform(lo, hi), rng.uniform(*PHOTO_SATURATION),
                              rng.uniform(*PHOTO_VALUE))
    return tuple(int(round(c * 255)) for c in rgb)


def photo_texture(w: int, h: int, seed: int) -> Image.Image:
    """A deterministic photo-like RGB image: soft colour field, shapes, grain."""
    rng = np.random.default_rng(seed)
    gw, gh = PHOTO_GRID
    field = np.array([[photo_colour(rng) for _ in range(gw)] for _ in range(gh)], np.uint8)
    img = Image.fromarray(field, "RGB").resize((w, h), Image.Resampling.BICUBIC)
    draw = ImageDraw.Draw(img)
    for _ in range(int(rng.integers(PHOTO_SHAPES[0], PHOTO_SHAPES[1] + 1))):
        x1, x2 = sorted(int(v) for v in rng.integers(-w // 4, w + w // 4, size=2))
        y1, y2 = sorted(int(v) for v in rng.integers(-h // 4, h + h // 4, size=2))
        colour = photo_colour(rng)
        if rng.random() < 0.5:
            draw.ellipse((x1, y1, x2 + 8, y2 + 8), fill=colour)
        else:
            draw.rectangle((x1, y1, x2 + 8, y2 + 8), fill=colour)
    arr = np.asarray(img).astype(np.float32)
    arr += rng.normal(0.0, PHOTO_NOISE_SIGMA, size=arr.shape)
    return Image.fromarray(np.clip(arr, 0, 255).astype(np.uint8), "RGB")


def _rounded_mask(w: int, h: int, radius: int) -> Image.Image:
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, w - 1, h - 1), radius, fill=255)
    return mask


def _paste_media(canvas: Canvas, img: Image.Image, x: int, y: int) -> None:
    canvas.image.paste(img, (x, y), _rounded_mask(img.width, img.height, style.MEDIA_RADIUS))


# --- pictures and videos --------------------------------------------------------
def _caption_origin(h: int) -> tuple[int, int]:
    strip_h = fonts.line_box_height(CAPTION_FONT) + 2 * CAPTION_PAD
    return CAPTION_PAD, h - strip_h + CAPTION_PAD


def _draw_caption(photo: Image.Image, caption: str) -> Image.Image:
    """The caption in white on a dark strip along the photo's bottom edge."""
    strip_h = fonts.line_box_height(CAPTION_FONT) + 2 * CAPTION_PAD
    overlay = Image.new("RGBA", photo.size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(overlay)
    draw.rectangle((0, photo.height - strip_h, photo.width, photo.height), fill=(0, 0, 0, CAPTION_STRIP_ALPHA))
    draw.text(_caption_origin(photo.height), caption, font=fonts.font(CAPTION_FONT),
              fill=(255, 255, 255, 255), anchor="la")
    return Image.alpha_composite(photo.convert("RGBA"), overlay).convert("RGB")


def _record_overlay_text(canvas: Canvas, x: int, y: int, text: str, size: int) -> None:
    """Note text drawn on a thumbnail pasted at the canvas point (x, y)."""
    box = fonts.font(size).getbbox(text, anchor="la")
    canvas.record_text(text, (x + box[0], y + box[1], x + box[2], y + box[3]))


def picture_block(entry: Picture) -> Block:
    def paint(canvas: Canvas, top: int) -> list[Truth]:
        x = canvas.column_x(entry.side, entry.w)
        photo = photo_texture(entry.w, entry.h, entry.seed)
        if entry.caption:
            photo = _draw_caption(photo, entry.caption)
            cx, cy = _caption_origin(entry.h)
            _record_overlay_text(canvas, x + cx, top + cy, entry.caption, CAPTION_FONT)
        _paste_media(canvas, photo, x, top)
        rect = (x, top, x + entry.w, top + entry.h)
        return [canvas.truth("image", entry.side, "图片", rect, sender=entry.sender or "")]

    return Block(entry.h, paint)


def video_thumbnail(entry: Video) -> Image.Image:
    """A darker, softer photo with a play mark in the middle and a duration badge."""
    base = photo_texture(entry.w, entry.h, entry.seed).filter(
        ImageFilter.GaussianBlur(VIDEO_BLUR_RADIUS))
    arr = (np.asarray(base).astype(np.float32) * VIDEO_DARKEN).astype(np.uint8)
    thumb = Image.fromarray(arr, "RGB").convert("RGBA")
    overlay = Image.new("RGBA", thumb.size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(overlay)
    _draw_play_mark(draw, entry.w / 2, entry.h / 2, max(8, int(min(entry.w, entry.h)
                                                             * style.PLAY_RADIUS_RATIO)))
    _draw_duration_badge(draw, entry.w, entry.h, entry.duration)
    return Image.alpha_composite(thumb, overlay).convert("RGB")


def _draw_play_mark(draw: ImageDraw.ImageDraw, cx: float, cy: float, r: int) -> None:
    """A translucent dark disk in a white ring, with a white triangle pointing right.

    The triangle sits right of the centre (its tip reaches further than its
    base), so the right half of the disk is the brighter one.
    """
    draw.ellipse((cx - r, cy - r, cx + r, cy + r), fill=(0, 0, 0, PLAY_DISK_ALPHA),
                 outline=(255, 255, 255, 255), width=style.PLAY_RING_WIDTH)
    draw.polygon([(cx - 0.12 * r, cy - 0.42 * r), (cx + 0.55 * r, cy),
                  (cx - 0.12 * r, cy + 0.42 * r)], fill=(255, 255, 255, 255))


def _duration_badge_box(w: int, h: int, duration: str) -> tuple[int, int, int, int]:
    """(x, y) of the duration text and the badge's width and height, in the thumbnail."""
    size = style.DURATION_FONT
    tw, th = fonts.text_width(duration, size), fonts.line_box_height(size)
    bw, bh = tw + 2 * style.DURATION_BADGE_PAD_X, th + 2 * style.DURATION_BADGE_PAD_Y
    x2, y2 = w - style.DURATION_BADGE_INSET, h - style.DURATION_BADGE_INSET
    return x2 - bw + style.DURATION_BADGE_PAD_X, y2 - bh + style.DURATION_BADGE_PAD_Y, bw, bh


def _draw_duration_badge(draw: ImageDraw.ImageDraw, w: int, h: int, duration: str) -> None:
    tx, ty, bw, bh = _duration_badge_box(w, h, duration)
    bx, by = tx - style.DURATION_BADGE_PAD_X, ty - style.DURATION_BADGE_PAD_Y
    draw.rounded_rectangle((bx, by, bx + bw - 1, by + bh - 1), 3, fill=(0, 0, 0, BADGE_ALPHA))
    draw.text((tx, ty), duration, font=fonts.font(style.DURATION_FONT), fill=(255, 255, 255, 255),
              anchor="la")


def video_block(entry: Video) -> Block:
    def paint(canvas: Canvas, top: int) -> list[Truth]:
        x = canvas.column_x(entry.side, entry.w)
        _paste_media(canvas, video_thumbnail(entry), x, top)
        tx, ty, _, _ = _duration_badge_box(entry.w, entry.h, entry.duration)
        _record_overlay_text(canvas, x + tx, top + ty, entry.duration, style.DURATION_FONT)
        rect = (x, top, x + entry.w, top + entry.h)
        return [canvas.truth("video", entry.side, f"视频 {entry.duration}", rect,
                             sender=entry.sender or "", duration=entry.duration)]

    return Block(entry.h, paint)


# --- voice ---------------------------------------------------------------------
def voice_width(seconds: int) -> int:
    return min(style.VOICE_MAX_WIDTH, style.VOICE_MIN_WIDTH + style.VOICE_WIDTH_PER_SECOND * seconds)


def _draw_voice_waves(draw: ImageDraw.ImageDraw, x: int, cy: int, facing: str, fill: RGB) -> None:
    """Three sound waves growing away from (x, cy), towards `facing`."""
    start, end = (-45, 45) if facing == "right" else (135, 225)
    draw.ellipse((x - 2, cy - 2, x + 2, cy + 2), fill=fill)
    for radius in (6, 10):
        draw.arc((x - radius, cy - radius, x + radius, cy + radius), start, end,
                 fill=fill, width=2)


def _transcript_lines(transcript: str, view_width: int) -> list[str]:
    return fonts.wrap_text(transcript, style.BODY_FONT, bubble_max_text_width(view_width))


def _transcript_size(lines: list[str]) -> tuple[int, int]:
    """Width and height of the transcript bubble: its lines, then the mark."""
    inner = max([fonts.text_width(line, style.BODY_FONT) for line in lines]
                + [fonts.text_width(TRANSCRIPT_DONE, style.FILE_SIZE_FONT)])
    return inner + 2 * style.BUBBLE_PAD_X, (len(lines) + 1) * style.BODY_LINE_HEIGHT + 2 * style.BUBBLE_PAD_Y


def _draw_transcript(canvas: Canvas, entry: Voice, lines: list[str], top: int) -> tuple[int, int, int, int]:
    """The transcript bubble under a voice bubble: the text, then the grey mark."""
    bubble = style.bubble_style(entry.side, canvas.theme)
    w, h = _transcript_size(lines)
    x = canvas.column_x(entry.side, w)
    rect = (x, top, x + w, top + h)
    draw_bubble_shape(canvas, rect, bubble.fill, entry.side)
    text_top = top + style.BUBBLE_PAD_Y
    canvas.text_lines(x + style.BUBBLE_PAD_X, text_top, lines, style.BODY_FONT, bubble.text,
                      style.BODY_LINE_HEIGHT)
    canvas.text(x + style.BUBBLE_PAD_X, text_top + len(lines) * style.BODY_LINE_HEIGHT, TRANSCRIPT_DONE,
                style.FILE_SIZE_FONT, style.FILE_SIZE_TEXT, line_height=style.BODY_LINE_HEIGHT)
    return rect


def voice_block(entry: Voice, view_width: int) -> Block:
    w = voice_width(entry.seconds)
    bubble_h = style.BODY_LINE_HEIGHT + 2 * style.BUBBLE_PAD_Y
    label = f'{entry.seconds}"'
    lines = _transcript_lines(entry.transcript, view_width) if entry.transcript else []
    h = bubble_h + (TRANSCRIPT_GAP + _transcript_size(lines)[1] if lines else 0)

    def paint(canvas: Canvas, top: int) -> list[Truth]:
        bubble = style.bubble_style(entry.side, canvas.theme)
        x = canvas.column_x(entry.side, w)
        rect = (x, top, x + w, top + bubble_h)
        draw_bubble_shape(canvas, rect, bubble.fill, entry.side)
        cy = top + bubble_h // 2
        text_top = top + style.BUBBLE_PAD_Y
        if entry.side == "left":
            _draw_voice_waves(canvas.draw, x + style.BUBBLE_PAD_X + 2, cy, "right", bubble.text)
            canvas.text(x + style.BUBBLE_PAD_X + 20, text_top, label, style.BODY_FONT,
                        bubble.text, line_height=style.BODY_LINE_HEIGHT)
        else:
            wave_x = x + w - style.BUBBLE_PAD_X - 2
            _draw_voice_waves(canvas.draw, wave_x, cy, "left", bubble.text)
            label_x = wave_x - 18 - fonts.text_width(label, style.BODY_FONT)
            canvas.text(label_x, text_top, label, style.BODY_FONT, bubble.text,
                        line_height=style.BODY_LINE_HEIGHT)
        if not lines:
            return [canvas.truth("voice", entry.side, f"语音 {label}", rect,
                                 sender=entry.sender or "", seconds=entry.seconds)]
        below = _draw_transcript(canvas, entry, lines, top + bubble_h + TRANSCRIPT_GAP)
        rect = (min(rect[0], below[0]), rect[1], max(rect[2], below[2]), below[3])
        text = f"语音 {label} {collapse_blanks(entry.transcript)} {TRANSCRIPT_DONE}"
        return [canvas.truth("voice", entry.side, text, rect, sender=entry.sender or "",
                             seconds=entry.seconds, transcript=entry.transcript)]

    return Block(h, paint)


# --- file cards -----------------------------------------------------------------
def file_icon(name: str) -> tuple[RGB, str]:
    ext = name.rsplit(".", 1)[-1].lower() if "." in name else ""
    return _FILE_ICONS.get(ext, _DEFAULT_FILE_ICON)


def _draw_file_icon(canvas: Canvas, x: int, y: int, name: str) -> None:
    colour, label = file_icon(name)
    w, h, fold = style.FILE_ICON_WIDTH, style.FILE_ICON_HEIGHT, 10
    page = [(x, y), (x + w - fold, y), (x + w, y + fold), (x + w, y + h), (x, y + h)]
    canvas.draw.polygon(page, fill=colour)
    lighter = tuple(min(255, c + 70) for c in colour)
    canvas.draw.polygon([(x + w - fold, y), (x + w - fold, y + fold), (x + w, y + fold)],
                        fill=lighter)
    if label:
        size = 14 if len(label) == 1 else 10
        tw = fonts.text_width(label, size)
        canvas.text(x + (w - tw) // 2, y + h // 2 - 4, label, size, (255, 255, 255))
    else:
        cx, cy = x + w // 2, y + h // 2 + 3
        canvas.draw.polygon([(cx - 5, cy - 7), (cx + 7, cy), (cx - 5, cy + 7)], fill=(255, 255, 255))


def file_block(entry: File) -> Block:
    w, h, pad = style.FILE_CARD_WIDTH, style.FILE_CARD_HEIGHT, style.FILE_CARD_PAD
    text_w = w - 2 * pad - style.FILE_ICON_WIDTH - 10
    lines = fonts.wrap_text(entry.name, style.FILE_NAME_FONT, text_w)
    if len(lines) > FILE_NAME_MAX_LINES:
        raise ValueError(f"file name {entry.name!r} needs more than {FILE_NAME_MAX_LINES} lines")

    def paint(canvas: Canvas, top: int) -> list[Truth]:
        x = canvas.column_x(entry.side, w)
        rect = (x, top, x + w, top + h)
        canvas.draw.rounded_rectangle((x, top, x + w - 1, top + h - 1), style.BUBBLE_RADIUS,
                                      fill=style.RECEIVED_BUBBLE)
        canvas.text_lines(x + pad, top + pad, lines, style.FILE_NAME_FONT, style.BODY_TEXT,
                          style.BODY_LINE_HEIGHT)
        size_top = top + pad + len(lines) * style.BODY_LINE_HEIGHT + 4
        canvas.text(x + pad, size_top, entry.size, style.FILE_SIZE_FONT, style.FILE_SIZE_TEXT)
        _draw_file_icon(canvas, x + w - pad - style.FILE_ICON_WIDTH, top + pad, entry.name)
        return [canvas.truth("message", entry.side, f"{entry.name} {entry.size}", rect,
                             sender=entry.sender or "", file_name=entry.name,
                             file_size=entry.size)]

    return Block(h, paint)
