"""Paint steps for the shapes of the client: rounded boxes, tails, pills,
discs and polygons, smoothed at their edges as the client draws them.

A paint step is a function (canvas, dy) drawing into the view with its
block's vertical offset dy."""
from __future__ import annotations

import functools

from PIL import Image, ImageDraw

SUPERSAMPLE = 4


@functools.lru_cache(maxsize=256)
def _corner(radius: int) -> Image.Image:
    """The top-left quarter of a rounded box: 255 inside, smoothed edge."""
    big = Image.new("L", (radius * SUPERSAMPLE, radius * SUPERSAMPLE), 0)
    ImageDraw.Draw(big).ellipse((0, 0, 2 * radius * SUPERSAMPLE - 1, 2 * radius * SUPERSAMPLE - 1), fill=255)
    return big.resize((radius, radius), Image.Resampling.BOX)


def rounded_mask(width: int, height: int, radius: int) -> Image.Image:
    mask = Image.new("L", (width, height), 255)
    radius = min(radius, width // 2, height // 2)
    if radius > 0:
        corner = _corner(radius)
        mask.paste(corner, (0, 0))
        mask.paste(corner.transpose(Image.Transpose.FLIP_LEFT_RIGHT), (width - radius, 0))
        mask.paste(corner.transpose(Image.Transpose.FLIP_TOP_BOTTOM), (0, height - radius))
        mask.paste(corner.transpose(Image.Transpose.ROTATE_180), (width - radius, height - radius))
    return mask


def rounded_box_op(rect, fill, radius: int, border=None):
    """A filled rounded box, with a 1-px border of colour `border` if given."""
    left, top, right, bottom = rect
    width, height = right - left, bottom - top
    outer = rounded_mask(width, height, radius)
    inner = None
    if border is not None and width > 2 and height > 2:
        inner = Image.new("L", (width, height), 0)
        inner.paste(rounded_mask(width - 2, height - 2, max(0, radius - 1)), (1, 1))

    def paint(canvas, dy):
        box = (left, top + dy, right, bottom + dy)
        if inner is None:
            canvas.paste(fill, box, outer)
        else:
            canvas.paste(border, box, outer)
            canvas.paste(fill, box, inner)
    return paint


def smooth_mask(width: int, height: int, sketch) -> Image.Image:
    """A mask drawn by `sketch(draw, k)` at k times the size and shrunk back."""
    big = Image.new("L", (max(1, width) * SUPERSAMPLE, max(1, height) * SUPERSAMPLE), 0)
    sketch(ImageDraw.Draw(big), SUPERSAMPLE)
    return big.resize((max(1, width), max(1, height)), Image.Resampling.BOX)


def mask_op(left: int, top: int, mask: Image.Image, fill):
    """Paints `fill` through `mask` with its top-left at (left, top)."""
    right, bottom = left + mask.width, top + mask.height

    def paint(canvas, dy):
        canvas.paste(fill, (left, top + dy, right, bottom + dy), mask)
    return paint


def polygon_op(points, fill):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    left, top = int(min(xs)) - 1, int(min(ys)) - 1
    width, height = int(max(xs)) - left + 2, int(max(ys)) - top + 2
    mask = smooth_mask(width, height, lambda d, k: d.polygon(
        [((x - left) * k, (y - top) * k) for x, y in points], fill=255))
    return mask_op(left, top, mask, fill)


def disc_mask(cx: float, cy: float, radius: float, ring: float = 0.0):
    """(left, top, mask) of a disc, or of a ring `ring` px wide, centred at (cx, cy)."""
    left, top = int(cx - radius) - 1, int(cy - radius) - 1
    size = int(2 * radius) + 3

    def sketch(d, k):
        box = ((cx - radius - left) * k, (cy - radius - top) * k,
               (cx + radius - left) * k, (cy + radius - top) * k)
        if ring:
            d.ellipse(box, outline=255, width=max(1, round(ring * k)))
        else:
            d.ellipse(box, fill=255)
    return left, top, smooth_mask(size, size, sketch)


def disc_op(cx: float, cy: float, radius: float, fill, ring: float = 0.0, alpha: int = 255):
    """A disc or ring; with `alpha` below 255 it lets the picture under it show."""
    left, top, mask = disc_mask(cx, cy, radius, ring)
    if alpha < 255:
        mask = mask.point(lambda v: v * alpha // 255)
    return mask_op(left, top, mask, fill)


def translucent_box_op(rect, colour, alpha: int, radius: int):
    mask = rounded_mask(rect[2] - rect[0], rect[3] - rect[1], radius).point(lambda v: v * alpha // 255)
    return mask_op(rect[0], rect[1], mask, colour)


def tail_points(side: str, bubble_rect, top_offset: int, width: int, height: int):
    """The tail triangle of a bubble, pointing at the avatar on `side`."""
    left, top, right, _ = bubble_rect
    upper = top + top_offset
    if side == "left":
        return [(left + 1, upper), (left - width, upper + height / 2), (left + 1, upper + height)]
    return [(right - 1, upper), (right + width, upper + height / 2), (right - 1, upper + height)]
