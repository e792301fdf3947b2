"""Pictures, video thumbnails, voice bubbles and file cards."""
from __future__ import annotations

from dataclasses import dataclass

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

from . import style
from .bubbles import Block, bubble_max_text_width, collapse_blanks, draw_bubble_shape
from .canvas import Canvas
from .look import Look
from .model import File, Picture, Truth, Video, Voice
from .faint_pictures import faint_picture
from .flat_pictures import app_screenshot, cutout_sticker, document_page, emoji_sticker, flat_tone, sticker
from .lettered_pictures import LETTERED_PICTURES
from .sticker_cards import STICKER_CARDS
from .photos import photo_colour, photo_texture, rounded_mask
from .style import RGB

VIDEO_DARKEN = 0.72
VIDEO_BLUR_RADIUS = 2.0
PLAY_DISK_ALPHA = 96
BADGE_ALPHA = 120
SHADOW_ALPHA = 150              # a shadow badge's strip at the thumbnail's bottom edge
VIDEO_LIGHT_BLUR = 1.0         # a screen recording's frame, softened a little
VIDEO_BORDER = (214, 214, 214, 255)   # the thin line round a bordered thumbnail
VIDEO_LIGHT_LIFT = 0.7         # a light frame: this share of the way from the photo to white
VIDEO_DARK_DARKEN = 0.22       # a dark frame: the photo's levels times this
VIDEO_FLAT_NOISE = 3.0         # a flat frame's grain (standard deviation, levels)
WHITE_DISC_ALPHA = 235         # a white play disk, nearly opaque
WHITE_DISC_TRIANGLE = (40, 40, 40, 255)
DARK_DISC_ALPHA = 110
OUTLINE_EDGE = (0, 0, 0, 110)  # the soft dark edge round an outline mark's ring and triangle
OUTLINE_EDGE_WIDTH = 1         # px at 100 %
BADGE_TEXT_SHADOW = (0, 0, 0, 170)   # a plain badge's drop shadow, one px at 100 % down and right
DENSE_DISC_ALPHA = 175         # a dark disk the frame hardly shows through
HOLLOW_LINE_WIDTH = 2          # px at 100 %: a hollow mark's ring and triangle lines
MARK_SHADOW = (0, 0, 0, 120)   # the soft shadow under a shadowed mark
MARK_SHADOW_BLUR = 2.0         # px at 100 %
MARK_SHADOW_SPREAD = 1         # px at 100 %: how far the shadow's shapes reach past the mark's
SHADOWED_MARKS = ("hollow", "bare_ring", "lone_triangle")
GRADIENT_SHARE = 0.3           # of the thumbnail's height: a gradient badge's strip
GRADIENT_ALPHA = 170           # at the thumbnail's bottom edge
VIDEO_BLANK_FRAMES = {"black": (10, 10, 12), "white": (251, 251, 250)}   # a first frame all but one level
VIDEO_GREY_LEVELS = (40, 150)  # a grey frame's level, drawn from its seed
VIDEO_GREY_BLANK_SHARE = 0.5   # of the grey frames: one level all over
VIDEO_GREY_SHADE = 14          # levels a grey frame darkens from its top edge to its bottom one
VIDEO_NIGHT_LEVELS = (8, 34)   # a night frame's level, drawn from its seed
VIDEO_NIGHT_LIGHTS = (1, 4)    # the soft lights of a night frame (a street lamp, a window)
VIDEO_NIGHT_LIGHT_LIFT = (25, 70)   # levels a light lifts the frame at its centre
VIDEO_NIGHT_LIGHT_SIZE = (0.04, 0.12)   # a light's radius over the frame's shorter side
PRINT_FONT = 12                # px at 100 %: a title card's lines of small print
PRINT_MIN_FONT = 9
PRINT_PITCH = 1.35             # from one line of print to the next, over the font
TITLE_FONT = 17                # px at 100 %: a title card's print
TITLE_MIN_FONT = 10
TITLE_WIDTH_SHARE = 0.85       # of the frame's width: the most a title line takes
TITLE_GAP = 4                  # px at 100 %: between the title and the play mark
TITLE_SHADOW = (0, 0, 0, 150)  # the title's drop shadow, one px at 100 % down and right
TITLE_BAND = (0.3, 0.75)       # shares of the frame's height the title's centre stays between
FILE_NAME_MAX_LINES = 2
CAPTION_FONT = 16              # text printed inside a picture
CAPTION_PAD = 6
CAPTION_STRIP_ALPHA = 150
TRANSCRIPT_GAP = 6             # between a voice bubble and its transcript
TRANSCRIPT_DONE = "√转换完成"    # the client's completion mark under a transcript
COMPACT_VIDEO_HEIGHT = 90      # px at 100 %: a lower thumbnail draws the compact duration badge
COMPACT_BADGE = (11, 4, 3, 1)  # font, inset, padding across and down: px at 100 %
CAMERA_BODY = (0.75, 0.55)     # a badge's camera icon: body width and height over the badge font
CAMERA_LENS = 0.3              # its lens triangle's width over the font
CAMERA_GAP = 0.3               # between the icon and the duration, over the font
VIDEO_BAND_LEVEL = 236         # a light band's level at the frame's bottom edge
VIDEO_BAND_SOFT = 0.25         # of the band's height: its top edge fades into the frame
PICTURE_BORDER = (222, 222, 222)  # the thin frame round a light picture
PICTURE_BORDER_WIDTH = 1       # px at 100 %
FLAT_PICTURES = {"document": document_page, "screenshot": app_screenshot}
STICKERS = {"sticker": sticker, "cutout_sticker": cutout_sticker, "emoji": emoji_sticker}

_FILE_ICONS: dict[str, tuple[RGB, str]] = {
    "doc": ((43, 87, 154), "W"), "docx": ((43, 87, 154), "W"),
    "xls": ((29, 111, 66), "X"), "xlsx": ((29, 111, 66), "X"), "csv": ((29, 111, 66), "X"),
    "ppt": ((196, 80, 40), "P"), "pptx": ((196, 80, 40), "P"),
    "pdf": ((200, 48, 44), "PDF"),
    "zip": ((204, 150, 30), "ZIP"), "rar": ((204, 150, 30), "RAR"), "7z": ((204, 150, 30), "7Z"),
    "mp4": ((120, 80, 190), ""), "mov": ((120, 80, 190), ""),
}
_DEFAULT_FILE_ICON: tuple[RGB, str] = ((120, 130, 145), "")


def _paste_media(canvas: Canvas, img: Image.Image, x: int, y: int) -> None:
    canvas.image.paste(img, (x, y), rounded_mask(img.width, img.height, canvas.look.MEDIA_RADIUS))


# --- pictures and videos --------------------------------------------------------
def _caption_origin(h: int, m: Look) -> tuple[int, int]:
    strip_h = m.line_box_height(m.px(CAPTION_FONT)) + 2 * m.px(CAPTION_PAD)
    return m.px(CAPTION_PAD), h - strip_h + m.px(CAPTION_PAD)


def _draw_caption(photo: Image.Image, caption: str, m: Look) -> Image.Image:
    """The caption in white on a dark strip along the photo's bottom edge."""
    strip_h = m.line_box_height(m.px(CAPTION_FONT)) + 2 * m.px(CAPTION_PAD)
    overlay = Image.new("RGBA", photo.size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(overlay)
    draw.rectangle((0, photo.height - strip_h, photo.width, photo.height), fill=(0, 0, 0, CAPTION_STRIP_ALPHA))
    draw.text(_caption_origin(photo.height, m), caption, font=m.font(m.px(CAPTION_FONT)),
              fill=(255, 255, 255, 255), anchor="la")
    return Image.alpha_composite(photo.convert("RGBA"), overlay).convert("RGB")


def _record_overlay_text(canvas: Canvas, x: int, y: int, text: str, size: int) -> None:
    """Note text drawn on a thumbnail pasted at the canvas point (x, y)."""
    box = canvas.look.font(size).getbbox(text, anchor="la")
    canvas.record_text(text, (x + box[0], y + box[1], x + box[2], y + box[3]))


def _picture_image(entry: Picture, w: int, h: int, m: Look) -> tuple[Image.Image, tuple]:
    """The picture's pixels (RGB, or RGBA for a sticker: transparent around
    it) and the lines of text it holds, (text, rect in the picture)."""
    if entry.content in STICKERS:
        return STICKERS[entry.content](w, h, entry.seed), ()
    if entry.content == "flat":
        return flat_tone(w, h, entry.seed), ()
    if entry.content in LETTERED_PICTURES or entry.content in STICKER_CARDS:
        lettered = {**LETTERED_PICTURES, **STICKER_CARDS}[entry.content](w, h, entry.seed, m)
        return lettered.image, lettered.lines
    return FLAT_PICTURES.get(entry.content, photo_texture)(w, h, entry.seed), ()


def _draw_picture_border(canvas: Canvas, x: int, y: int, w: int, h: int) -> None:
    """The thin frame along the picture's rounded edge."""
    m = canvas.look
    ImageDraw.Draw(canvas.image).rounded_rectangle((x, y, x + w - 1, y + h - 1), radius=m.MEDIA_RADIUS,
                                                   outline=PICTURE_BORDER, width=max(1, m.px(PICTURE_BORDER_WIDTH)))


def picture_block(entry: Picture, m: Look) -> Block:
    w, h = m.px(entry.w), m.px(entry.h)

    def paint(canvas: Canvas, top: int) -> list[Truth]:
        x = canvas.column_x(entry.side, w)
        if entry.content == "faint":
            photo, lines = faint_picture(w, h, entry.seed, canvas.palette.background), ()
        else:
            photo, lines = _picture_image(entry, w, h, m)
        for text, (x1, y1, x2, y2) in lines:
            canvas.record_text(text, (x + x1, top + y1, x + x2, top + y2))
        if entry.caption:
            photo = _draw_caption(photo, entry.caption, m)
            cx, cy = _caption_origin(h, m)
            _record_overlay_text(canvas, x + cx, top + cy, entry.caption, m.px(CAPTION_FONT))
        if photo.mode == "RGBA":
            canvas.image.paste(photo.convert("RGB"), (x, top), photo.getchannel("A"))
        else:
            _paste_media(canvas, photo, x, top)
        if entry.border:
            _draw_picture_border(canvas, x, top, w, h)
        rect = (x, top, x + w, top + h)
        return [canvas.truth("image", entry.side, "图片", rect, sender=entry.sender or "")]

    return Block(h, paint)


def _flat_frame(w: int, h: int, seed: int) -> np.ndarray:
    """A frame of almost one colour (a wall, the sky, a black screen), with grain."""
    rng = np.random.default_rng(seed)
    colour = np.array(photo_colour(rng), np.float32)
    return colour + rng.normal(0.0, VIDEO_FLAT_NOISE, size=(h, w, 3))


def _grey_frame(w: int, h: int, seed: int) -> Image.Image:
    """A mid or dark grey frame with little texture (a dim room, a wall), a
    little darker towards its bottom edge, or one level all over (a frame
    drawn before the video loads)."""
    rng = np.random.default_rng(seed)
    level = rng.uniform(*VIDEO_GREY_LEVELS)
    if rng.random() < VIDEO_GREY_BLANK_SHARE:
        return Image.new("RGB", (w, h), (round(level),) * 3)
    shade = np.linspace(0.0, VIDEO_GREY_SHADE, h, dtype=np.float32)[:, None, None]
    levels = level - shade + rng.normal(0.0, VIDEO_FLAT_NOISE, size=(h, w, 3))
    return Image.fromarray(np.clip(levels, 0, 255).astype(np.uint8), "RGB")


def _night_frame(w: int, h: int, seed: int) -> Image.Image:
    """A night scene or a dark room: all but black, a little grain, a few
    soft lights."""
    rng = np.random.default_rng(seed)
    levels = np.full((h, w), rng.uniform(*VIDEO_NIGHT_LEVELS), np.float32)
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float32)
    for _ in range(int(rng.integers(VIDEO_NIGHT_LIGHTS[0], VIDEO_NIGHT_LIGHTS[1] + 1))):
        cx, cy = rng.uniform(0, w), rng.uniform(0, h * 0.7)
        radius = max(1.0, min(w, h) * rng.uniform(*VIDEO_NIGHT_LIGHT_SIZE))
        levels += rng.uniform(*VIDEO_NIGHT_LIGHT_LIFT) * np.exp(-((xs - cx) ** 2 + (ys - cy) ** 2) / (2 * radius ** 2))
    levels = levels[:, :, None] + rng.normal(0.0, VIDEO_FLAT_NOISE / 2, size=(h, w, 3))
    return Image.fromarray(np.clip(levels, 0, 255).astype(np.uint8), "RGB")


def _video_base(entry: Video, w: int, h: int) -> Image.Image:
    """The frame under the marks: a darker, softer photo, a light screen
    recording, a light or very dark photo, or a flat frame."""
    if entry.content in FLAT_PICTURES:
        return FLAT_PICTURES[entry.content](w, h, entry.seed).filter(ImageFilter.GaussianBlur(VIDEO_LIGHT_BLUR))
    if entry.content == "flat":
        return Image.fromarray(np.clip(_flat_frame(w, h, entry.seed), 0, 255).astype(np.uint8), "RGB")
    if entry.content == "grey":
        return _grey_frame(w, h, entry.seed)
    if entry.content == "night":
        return _night_frame(w, h, entry.seed)
    if entry.content in VIDEO_BLANK_FRAMES:
        grain = np.random.default_rng(entry.seed).normal(0.0, VIDEO_FLAT_NOISE / 2, size=(h, w, 3))
        levels = np.array(VIDEO_BLANK_FRAMES[entry.content], np.float32) + grain
        return Image.fromarray(np.clip(levels, 0, 255).astype(np.uint8), "RGB")
    base = np.asarray(photo_texture(w, h, entry.seed).filter(ImageFilter.GaussianBlur(VIDEO_BLUR_RADIUS)))
    levels = base.astype(np.float32)
    if entry.content == "light":
        levels = levels + (255.0 - levels) * VIDEO_LIGHT_LIFT
    else:
        levels = levels * (VIDEO_DARK_DARKEN if entry.content == "dark" else VIDEO_DARKEN)
    return Image.fromarray(np.clip(levels, 0, 255).astype(np.uint8), "RGB")


def _play_radius(entry: Video, w: int, h: int, m: Look) -> int:
    if entry.mark_radius is not None:
        return m.px(entry.mark_radius)
    return max(m.px(8), int(min(w, h) * style.PLAY_RADIUS_RATIO))


def video_thumbnail(entry: Video, m: Look) -> Image.Image:
    """The frame with a play mark in the middle and a duration badge."""
    w, h = m.px(entry.w), m.px(entry.h)
    thumb = _with_light_band(_video_base(entry, w, h), entry.band).convert("RGBA")
    radius = _play_radius(entry, w, h, m)
    if entry.mark in SHADOWED_MARKS:
        thumb = Image.alpha_composite(thumb, _mark_shadow(thumb.size, radius, entry.mark, m))
    overlay = Image.new("RGBA", thumb.size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(overlay)
    title = _title_place(entry, w, h, radius, m)
    if title is not None:
        tx, ty, font = title
        drop = max(1, m.px(1))
        draw.text((tx + drop, ty + drop), entry.title, font=m.font(font), fill=TITLE_SHADOW, anchor="la")
        draw.text((tx, ty), entry.title, font=m.font(font), fill=(255, 255, 255, 255), anchor="la")
    for text, px, py, font in _print_places(entry, w, h, radius, m):
        drop = max(1, m.px(1))
        draw.text((px + drop, py + drop), text, font=m.font(font), fill=TITLE_SHADOW, anchor="la")
        draw.text((px, py), text, font=m.font(font), fill=(255, 255, 255, 255), anchor="la")
    _draw_play_mark(draw, w / 2, h / 2, radius, entry.mark, m)
    _draw_duration_badge(draw, w, h, entry, _badge_look(entry, m), m)
    if entry.border:
        draw.rounded_rectangle((0, 0, w - 1, h - 1), m.MEDIA_RADIUS, outline=VIDEO_BORDER, width=1)
    return Image.alpha_composite(thumb, overlay).convert("RGB")


def _title_place(entry: Video, w: int, h: int, radius: int, m: Look) -> tuple[int, int, int] | None:
    """(x, y, font) of a title card's line in the thumbnail: centred across,
    right over the play mark, or right under it where there is no room over
    it; None without a title or where the frame's middle has room for
    neither."""
    if not entry.title:
        return None
    font = m.px(TITLE_FONT)
    while font > m.px(TITLE_MIN_FONT) and m.text_width(entry.title, font) > TITLE_WIDTH_SHARE * w:
        font -= 1
    tw, th = m.text_width(entry.title, font), m.line_box_height(font)
    if tw > TITLE_WIDTH_SHARE * w:
        return None
    gap = m.px(TITLE_GAP)
    over, under = h / 2 - radius - gap - th / 2, h / 2 + radius + gap + th / 2
    low, high = TITLE_BAND[0] * h, TITLE_BAND[1] * h
    centre = over if over >= low else under if under <= high else None
    if centre is None:
        return None
    return round((w - tw) / 2), round(centre - th / 2), font


def _print_places(entry: Video, w: int, h: int, radius: int, m: Look) -> list[tuple[str, int, int, int]]:
    """(text, x, y, font) of each of a title card's lines of print that fit:
    centred across, from under the play mark (in the frame's middle or
    bottom third) down to the top of the duration badge."""
    if not entry.print_lines:
        return []
    font = m.px(PRINT_FONT)
    widest = max(entry.print_lines, key=lambda t: m.text_width(t, font))
    while font > m.px(PRINT_MIN_FONT) and m.text_width(widest, font) > TITLE_WIDTH_SHARE * w:
        font -= 1
    badge = _badge_look(entry, m)
    _, text_top, _, _ = _duration_badge_box(w, h, entry, m, badge)
    bottom = text_top - badge.pad_y - m.px(TITLE_GAP)
    y = round(max(h / 2 + radius + m.px(TITLE_GAP), h / 3))
    th, pitch = m.line_box_height(font), round(font * PRINT_PITCH)
    out = []
    for text in entry.print_lines:
        tw = m.text_width(text, font)
        if y + th > bottom or tw > TITLE_WIDTH_SHARE * w:
            break
        out.append((text, round((w - tw) / 2), y, font))
        y += pitch
    return out


def _with_light_band(frame: Image.Image, band: float) -> Image.Image:
    """The frame with a light band along its bottom edge, `band` of its
    height, its top edge fading into the frame."""
    if band <= 0:
        return frame
    levels = np.asarray(frame).astype(np.float32)
    h = levels.shape[0]
    top = h - max(1, round(h * band))
    soft = max(1, round((h - top) * VIDEO_BAND_SOFT))
    weights = np.clip((np.arange(h, dtype=np.float32) - top + 1) / soft, 0.0, 1.0)[:, None, None]
    levels = levels * (1 - weights) + VIDEO_BAND_LEVEL * weights
    return Image.fromarray(np.clip(levels, 0, 255).astype(np.uint8), "RGB")


def _grown(points: list[tuple[float, float]], by: float) -> list[tuple[float, float]]:
    """The polygon's corners moved `by` px further from its centre."""
    mx = sum(x for x, _ in points) / len(points)
    my = sum(y for _, y in points) / len(points)
    out = []
    for x, y in points:
        d = max(1e-6, ((x - mx) ** 2 + (y - my) ** 2) ** 0.5)
        out.append((x + (x - mx) * by / d, y + (y - my) * by / d))
    return out


def _triangle_points(cx: float, cy: float, r: int) -> list[tuple[float, float]]:
    """The play triangle in a circle of radius `r`: right of the centre (its
    tip reaches further than its base)."""
    return [(cx - 0.12 * r, cy - 0.42 * r), (cx + 0.55 * r, cy), (cx - 0.12 * r, cy + 0.42 * r)]


def _mark_shadow(size: tuple[int, int], r: int, mark: str, m: Look) -> Image.Image:
    """The soft dark shadow a shadowed mark casts on the frame: its ring and
    triangle, a little wider, blurred."""
    layer = Image.new("RGBA", size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(layer)
    cx, cy = size[0] / 2, size[1] / 2
    spread = max(1, m.px(MARK_SHADOW_SPREAD))
    points = _grown(_triangle_points(cx, cy, r), spread)
    if mark != "lone_triangle":
        width = max(m.PLAY_RING_WIDTH, m.px(HOLLOW_LINE_WIDTH)) + 2 * spread
        draw.ellipse((cx - r - spread, cy - r - spread, cx + r + spread, cy + r + spread), outline=MARK_SHADOW,
                     width=width)
    if mark == "hollow":
        draw.polygon(points, outline=MARK_SHADOW, width=m.px(HOLLOW_LINE_WIDTH) + 2 * spread)
    else:
        draw.polygon(points, fill=MARK_SHADOW)
    return layer.filter(ImageFilter.GaussianBlur(m.px(MARK_SHADOW_BLUR)))


def _draw_play_mark(draw: ImageDraw.ImageDraw, cx: float, cy: float, r: int, mark: str, m: Look) -> None:
    """A circle with a triangle pointing right: a translucent dark disk in a
    white ring ("ring"), a white disk with a dark triangle ("white_disc"), a
    white ring round the frame itself ("outline", ring and triangle edged
    in a soft dark line so that they show on a light frame), a translucent
    dark disk alone ("dark_disc") or a nearly opaque one ("dense_disc"), a
    white ring and triangle in outline ("hollow"), a white ring round a
    solid triangle ("bare_ring") or the triangle alone ("lone_triangle"),
    these three over their soft shadow; the triangle white but on the white
    disk."""
    disk = (cx - r, cy - r, cx + r, cy + r)
    white = (255, 255, 255, 255)
    triangle = white
    points = _triangle_points(cx, cy, r)
    if mark == "hollow":
        line = max(1, m.px(HOLLOW_LINE_WIDTH))
        draw.ellipse(disk, outline=white, width=line)
        draw.polygon(points, outline=white, width=line)
        return
    if mark == "bare_ring":
        draw.ellipse(disk, outline=white, width=m.PLAY_RING_WIDTH)
    elif mark == "dense_disc":
        draw.ellipse(disk, fill=(0, 0, 0, DENSE_DISC_ALPHA))
    elif mark == "lone_triangle":
        pass
    elif mark == "ring":
        draw.ellipse(disk, fill=(0, 0, 0, PLAY_DISK_ALPHA), outline=white, width=m.PLAY_RING_WIDTH)
    elif mark == "white_disc":
        draw.ellipse(disk, fill=(255, 255, 255, WHITE_DISC_ALPHA))
        triangle = WHITE_DISC_TRIANGLE
    elif mark == "outline":
        edge = max(1, m.px(OUTLINE_EDGE_WIDTH))
        draw.ellipse((cx - r - edge, cy - r - edge, cx + r + edge, cy + r + edge), outline=OUTLINE_EDGE,
                     width=m.PLAY_RING_WIDTH + 2 * edge)
        draw.polygon(_grown(points, 2 * edge), fill=OUTLINE_EDGE)
        draw.ellipse(disk, outline=white, width=m.PLAY_RING_WIDTH)
    else:
        draw.ellipse(disk, fill=(0, 0, 0, DARK_DISC_ALPHA))
    draw.polygon(points, fill=triangle)


@dataclass(frozen=True)
class BadgeLook:
    """A duration badge's sizes in screen px: font, inset from the thumbnail's
    corner, padding around the text across and down."""

    font: int
    inset: int
    pad_x: int
    pad_y: int


def _badge_look(entry: Video, m: Look) -> BadgeLook:
    """The badge a thumbnail has room for: a compact one on a low thumbnail,
    the entry's own font when it names one."""
    if entry.h < COMPACT_VIDEO_HEIGHT:
        look = BadgeLook(*(m.px(v) for v in COMPACT_BADGE))
    else:
        look = BadgeLook(m.DURATION_FONT, m.DURATION_BADGE_INSET, m.DURATION_BADGE_PAD_X, m.DURATION_BADGE_PAD_Y)
    if entry.badge_font is not None:
        look = BadgeLook(m.px(entry.badge_font), look.inset, look.pad_x, look.pad_y)
    return look


def _duration_badge_box(w: int, h: int, entry: Video, m: Look,
                        badge: BadgeLook) -> tuple[int, int, int, int]:
    """(x, y) of the duration text and the badge's width and height, in the thumbnail."""
    tw, th = m.text_width(entry.duration, badge.font), m.line_box_height(badge.font)
    icon = _camera_room(entry, badge)
    bw, bh = tw + icon + 2 * badge.pad_x, th + 2 * badge.pad_y
    y2 = h - badge.inset
    x1 = badge.inset if entry.badge_corner == "left" else w - badge.inset - bw
    return x1 + badge.pad_x + icon, y2 - bh + badge.pad_y, bw, bh


def _camera_room(entry: Video, badge: BadgeLook) -> int:
    """The width the camera icon and its gap take before the duration (0: no icon)."""
    if not entry.badge_icon:
        return 0
    return round(badge.font * (CAMERA_BODY[0] + CAMERA_LENS + CAMERA_GAP))


def _draw_camera(draw: ImageDraw.ImageDraw, x: float, mid_y: float, font: int) -> None:
    """A small white video camera: a rounded body and the lens triangle right of it."""
    bw, bh = font * CAMERA_BODY[0], font * CAMERA_BODY[1]
    white = (255, 255, 255, 255)
    draw.rounded_rectangle((x, mid_y - bh / 2, x + bw, mid_y + bh / 2), max(1, round(font * 0.1)), fill=white)
    lens = font * CAMERA_LENS
    draw.polygon([(x + bw, mid_y), (x + bw + lens, mid_y - bh / 2), (x + bw + lens, mid_y + bh / 2)], fill=white)


def _draw_duration_badge(draw: ImageDraw.ImageDraw, w: int, h: int, entry: Video, badge: BadgeLook,
                         m: Look) -> None:
    tx, ty, bw, bh = _duration_badge_box(w, h, entry, m, badge)
    bx, by = tx - badge.pad_x - _camera_room(entry, badge), ty - badge.pad_y
    if entry.badge in ("shadow", "gradient"):
        strip_top, peak = (by - badge.inset, SHADOW_ALPHA) if entry.badge == "shadow" else \
            (min(by - badge.inset, round(h * (1 - GRADIENT_SHARE))), GRADIENT_ALPHA)
        for row in range(strip_top, h):   # darker towards the bottom edge
            alpha = round(peak * (row - strip_top + 1) / (h - strip_top))
            draw.line((0, row, w, row), fill=(0, 0, 0, alpha))
    elif entry.badge == "pill":
        draw.rounded_rectangle((bx, by, bx + bw - 1, by + bh - 1), m.px(3), fill=(0, 0, 0, BADGE_ALPHA))
    elif entry.badge == "plain":
        drop = max(1, m.px(1))
        draw.text((tx + drop, ty + drop), entry.duration, font=m.font(badge.font), fill=BADGE_TEXT_SHADOW, anchor="la")
    draw.text((tx, ty), entry.duration, font=m.font(badge.font), fill=(255, 255, 255, 255), anchor="la")
    if entry.badge_icon:
        _draw_camera(draw, bx + badge.pad_x, by + bh / 2, badge.font)


def video_block(entry: Video, m: Look) -> Block:
    w, h = m.px(entry.w), m.px(entry.h)
    badge = _badge_look(entry, m)

    def paint(canvas: Canvas, top: int) -> list[Truth]:
        x = canvas.column_x(entry.side, w)
        _paste_media(canvas, video_thumbnail(entry, m), x, top)
        tx, ty, _, _ = _duration_badge_box(w, h, entry, m, badge)
        _record_overlay_text(canvas, x + tx, top + ty, entry.duration, badge.font)
        title = _title_place(entry, w, h, _play_radius(entry, w, h, m), m)
        if title is not None:
            _record_overlay_text(canvas, x + title[0], top + title[1], entry.title, title[2])
        for text, px, py, font in _print_places(entry, w, h, _play_radius(entry, w, h, m), m):
            _record_overlay_text(canvas, x + px, top + py, text, font)
        rect = (x, top, x + w, top + h)
        return [canvas.truth("video", entry.side, f"视频 {entry.duration}", rect,
                             sender=entry.sender or "", duration=entry.duration)]

    return Block(h, paint)


# --- voice ---------------------------------------------------------------------
def voice_width(seconds: int, m: Look) -> int:
    return min(m.VOICE_MAX_WIDTH, m.VOICE_MIN_WIDTH + m.VOICE_WIDTH_PER_SECOND * seconds)


def _draw_voice_waves(draw: ImageDraw.ImageDraw, x: int, cy: int, facing: str, fill: RGB, m: Look) -> None:
    """Three sound waves growing away from (x, cy), towards `facing`."""
    start, end = (-45, 45) if facing == "right" else (135, 225)
    dot = m.px(2)
    draw.ellipse((x - dot, cy - dot, x + dot, cy + dot), fill=fill)
    for radius in (m.px(6), m.px(10)):
        draw.arc((x - radius, cy - radius, x + radius, cy + radius), start, end,
                 fill=fill, width=m.px(2))


def _transcript_lines(transcript: str, view_width: int, m: Look) -> list[str]:
    return m.wrap(transcript, m.BODY_FONT, bubble_max_text_width(view_width, m))


def _transcript_size(lines: list[str], m: Look) -> tuple[int, int]:
    """Width and height of the transcript bubble: its lines, then the mark."""
    inner = max([m.text_width(line, m.BODY_FONT) for line in lines]
                + [m.text_width(TRANSCRIPT_DONE, m.FILE_SIZE_FONT)])
    return inner + 2 * m.BUBBLE_PAD_X, (len(lines) + 1) * m.BODY_LINE_HEIGHT + 2 * m.BUBBLE_PAD_Y


def _draw_transcript(canvas: Canvas, entry: Voice, lines: list[str], top: int) -> tuple[int, int, int, int]:
    """The transcript bubble under a voice bubble: the text, then the grey mark."""
    m = canvas.look
    bubble = canvas.bubble_style(entry.side)
    w, h = _transcript_size(lines, m)
    x = canvas.column_x(entry.side, w)
    rect = (x, top, x + w, top + h)
    draw_bubble_shape(canvas, rect, bubble.fill, entry.side)
    text_top = top + m.BUBBLE_PAD_Y
    canvas.text_lines(x + m.BUBBLE_PAD_X, text_top, lines, m.BODY_FONT, bubble.text,
                      m.BODY_LINE_HEIGHT)
    canvas.text(x + m.BUBBLE_PAD_X, text_top + len(lines) * m.BODY_LINE_HEIGHT, TRANSCRIPT_DONE,
                m.FILE_SIZE_FONT, canvas.palette.file_size_text, line_height=m.BODY_LINE_HEIGHT)
    return rect


def voice_block(entry: Voice, view_width: int, m: Look) -> Block:
    w = voice_width(entry.seconds, m)
    bubble_h = m.BODY_LINE_HEIGHT + 2 * m.BUBBLE_PAD_Y
    label = f'{entry.seconds}"'
    lines = _transcript_lines(entry.transcript, view_width, m) if entry.transcript else []
    h = bubble_h + (m.px(TRANSCRIPT_GAP) + _transcript_size(lines, m)[1] if lines else 0)

    def paint(canvas: Canvas, top: int) -> list[Truth]:
        bubble = canvas.bubble_style(entry.side)
        x = canvas.column_x(entry.side, w)
        rect = (x, top, x + w, top + bubble_h)
        draw_bubble_shape(canvas, rect, bubble.fill, entry.side)
        cy = top + bubble_h // 2
        text_top = top + m.BUBBLE_PAD_Y
        if entry.side == "left":
            _draw_voice_waves(canvas.draw, x + m.BUBBLE_PAD_X + m.px(2), cy, "right", bubble.text, m)
            canvas.text(x + m.BUBBLE_PAD_X + m.px(20), text_top, label, m.BODY_FONT,
                        bubble.text, line_height=m.BODY_LINE_HEIGHT)
        else:
            wave_x = x + w - m.BUBBLE_PAD_X - m.px(2)
            _draw_voice_waves(canvas.draw, wave_x, cy, "left", bubble.text, m)
            label_x = wave_x - m.px(18) - m.text_width(label, m.BODY_FONT)
            canvas.text(label_x, text_top, label, m.BODY_FONT, bubble.text,
                        line_height=m.BODY_LINE_HEIGHT)
        if not lines:
            return [canvas.truth("voice", entry.side, f"语音 {label}", rect,
                                 sender=entry.sender or "", seconds=entry.seconds)]
        below = _draw_transcript(canvas, entry, lines, top + bubble_h + m.px(TRANSCRIPT_GAP))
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
    m = canvas.look
    colour, label = file_icon(name)
    w, h, fold = m.FILE_ICON_WIDTH, m.FILE_ICON_HEIGHT, m.px(10)
    page = [(x, y), (x + w - fold, y), (x + w, y + fold), (x + w, y + h), (x, y + h)]
    canvas.draw.polygon(page, fill=colour)
    lighter = tuple(min(255, c + 70) for c in colour)
    canvas.draw.polygon([(x + w - fold, y), (x + w - fold, y + fold), (x + w, y + fold)],
                        fill=lighter)
    if label:
        size = m.px(14 if len(label) == 1 else 10)
        tw = m.text_width(label, size)
        canvas.text(x + (w - tw) // 2, y + h // 2 - m.px(4), label, size, (255, 255, 255))
    else:
        cx, cy = x + w // 2, y + h // 2 + m.px(3)
        a, b = m.px(5), m.px(7)
        canvas.draw.polygon([(cx - a, cy - b), (cx + b, cy), (cx - a, cy + b)], fill=(255, 255, 255))


def file_block(entry: File, m: Look) -> Block:
    w, h, pad = m.FILE_CARD_WIDTH, m.FILE_CARD_HEIGHT, m.FILE_CARD_PAD
    text_w = w - 2 * pad - m.FILE_ICON_WIDTH - m.px(10)
    lines = m.wrap(entry.name, m.FILE_NAME_FONT, text_w)
    if len(lines) > FILE_NAME_MAX_LINES:
        raise ValueError(f"file name {entry.name!r} needs more than {FILE_NAME_MAX_LINES} lines")

    def paint(canvas: Canvas, top: int) -> list[Truth]:
        x = canvas.column_x(entry.side, w)
        rect = (x, top, x + w, top + h)
        canvas.draw.rounded_rectangle((x, top, x + w - 1, top + h - 1), m.BUBBLE_RADIUS,
                                      fill=canvas.palette.file_card)
        canvas.text_lines(x + pad, top + pad, lines, m.FILE_NAME_FONT, canvas.palette.received.text,
                          m.BODY_LINE_HEIGHT)
        size_top = top + pad + len(lines) * m.BODY_LINE_HEIGHT + m.px(4)
        canvas.text(x + pad, size_top, entry.size, m.FILE_SIZE_FONT, canvas.palette.file_size_text)
        _draw_file_icon(canvas, x + w - pad - m.FILE_ICON_WIDTH, top + pad, entry.name)
        return [canvas.truth("message", entry.side, f"{entry.name} {entry.size}", rect,
                             sender=entry.sender or "", file_name=entry.name,
                             file_size=entry.size)]

    return Block(h, paint)
