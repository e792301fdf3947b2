"""What the pictures taken for text and the text taken for pictures look like.

Counts for the set scorer's "where the misses went": for each truth picture
read as a message, each extra message over a picture and each extra
picture over a message, a few descriptors of the block under it, each
counted on a line of its own so that a set's totals show which looks the
analyser mistakes (never a scene).  Sizes are in the scene's body glyph
height (the median ink height of the lines drawn in its text messages),
colours against the scene's own background and bubble fills (the most
frequent colours of the view and of its received and own text bubbles).
"""
from __future__ import annotations

from collections import Counter
from typing import Sequence

import numpy as np

from .model import RenderedScene
from .scoring import Scored, iou, overlap, pair_items

QUANTUM = 8                   # colour levels pooled when a most frequent colour is counted
SAME_COLOUR = 24              # summed channel gap within which two colours are one drawn colour
FLAT_SHARE = 0.5              # a ground is flat where its most frequent colour covers this share
LIGHT, DARK = 200, 90         # mean channel of a light and a dark ground
COLOURFUL = 45                # channel spread of a colourful ground
SIZE_BANDS = (3, 6, 12)       # a block's height in glyph heights
ROW_HEIGHTS = (0.85, 1.25, 2, 3)  # a row's ink height over the glyph height: small, body, big
WHITE = 248                   # least channel of a white ground
GROUND_SHARES = (0.3, 0.5, 0.8, 0.95)  # the ground's share of a block
CENTRED = 0.25                # rows whose left and right insets differ by at most this share stand centred
SPANS = (0.25, 0.5, 0.8)      # the rows' reach down a block over its height
INSETS = (0.4, 1.3)           # a row's inset from the block's edge in glyph heights: flush, padded, far
LENGTHS = (3, 10, 30)         # an extra message's text in characters
LINE_PITCH_OVER_GLYPH = 1.6   # a line of a bubble over the glyph height
TRACED_IOU = 0.5              # a traced item this much over a picture stands for it
MEDIA_STEP = "media items"    # the traced step that holds the block finder's pictures
PART_GLYPHS = 1.0             # a drawing's part stands at least this many glyph heights high and wide
PART_HEIGHTS = (2, 4, 8)      # the drawing's largest part, in glyph heights
PART_FILLS = (0.3, 0.5, 0.7)  # the share of its box the drawing's largest part covers
PRINT_GAPS = (0, 0.5, 1.5, 3)  # from the drawing's bottom to its print's top, in glyph heights


def _band(value: float, bands: Sequence[float], unit: str = "") -> str:
    lo = 0
    for hi in bands:
        if value < hi:
            return f"{lo:g}-{hi:g}{unit}"
        lo = hi
    return f"{lo:g}+{unit}"


def _mode_colour(pixels: np.ndarray) -> tuple[np.ndarray, float]:
    """The most frequent colour of an N x 3 array and the share it covers."""
    if len(pixels) == 0:
        return np.zeros(3), 0.0
    q = (pixels // QUANTUM).astype(np.int32)
    keys = (q[:, 0] << 10) | (q[:, 1] << 5) | q[:, 2]
    values, counts = np.unique(keys, return_counts=True)
    best = values[int(np.argmax(counts))]
    chosen = pixels[keys == best]
    return chosen.mean(axis=0), float(counts.max()) / len(pixels)


def _same(a: np.ndarray | None, b: np.ndarray | None) -> bool:
    return a is not None and b is not None and float(np.abs(a - b).sum()) <= SAME_COLOUR


class _Look:
    """The scene's background, fills and glyph height, read from its truth."""

    def __init__(self, rendered: RenderedScene) -> None:
        self.rgb = rendered.rgb().astype(np.int32)
        self.origin = rendered.origin
        self.boxes = rendered.text_boxes
        self.background = _mode_colour(self.rgb.reshape(-1, 3))[0]
        messages = [t for t in rendered.truth if t.kind == "message" and not t.extras]
        self.fills = {side: self._fill([t.local_rect(self.origin) for t in messages if t.side == side])
                      for side in ("left", "right")}
        heights = [b.rect[3] - b.rect[1] for b in self.boxes
                   if any(_inside(b.rect, t.local_rect(self.origin)) for t in messages)]
        self.glyph = float(np.median(heights)) if heights else 14.0

    def _fill(self, rects: list) -> np.ndarray | None:
        pixels = [self.crop(r).reshape(-1, 3) for r in rects]
        pixels = [p for p in pixels if len(p)]
        return _mode_colour(np.concatenate(pixels))[0] if pixels else None

    def local(self, rect) -> tuple[int, int, int, int]:
        ox, oy = self.origin
        h, w = self.rgb.shape[:2]
        x1, y1, x2, y2 = rect
        return (max(0, x1 - ox), max(0, y1 - oy), min(w, x2 - ox), min(h, y2 - oy))

    def crop(self, local) -> np.ndarray:
        x1, y1, x2, y2 = local
        return self.rgb[max(0, y1):max(0, y2), max(0, x1):max(0, x2)]


def _inside(box, rect) -> bool:
    cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
    return rect[0] <= cx < rect[2] and rect[1] <= cy < rect[3]


def _ground(look: _Look, local) -> list[str]:
    colour, share = _mode_colour(look.crop(local).reshape(-1, 3))
    tone = "light" if colour.mean() >= LIGHT else "dark" if colour.mean() < DARK else "mid"
    spread = float(colour.max() - colour.min())
    flat = "flat" if share >= FLAT_SHARE else "textured"
    named = ("the received fill" if _same(colour, look.fills["left"]) else "the own fill"
             if _same(colour, look.fills["right"]) else "the background" if _same(colour, look.background)
             else "no chat colour")
    white = ", white" if colour.min() >= WHITE else ""
    return [f"ground {tone}{white}{', colourful' if spread >= COLOURFUL else ''}", f"ground {flat}",
            f"ground share {_band(share, GROUND_SHARES)}", f"ground in {named}"]


def _corners(look: _Look, local) -> str:
    """Round where a corner pixel shows the colour round the block, sharp otherwise."""
    x1, y1, x2, y2 = local
    if x2 - x1 < 4 or y2 - y1 < 4:
        return "corners: too small"
    corners = [look.rgb[y, x] for y, x in ((y1, x1), (y1, x2 - 1), (y2 - 1, x1), (y2 - 1, x2 - 1))]
    round_ = sum(_same(c.astype(float), look.background) for c in corners)
    return "corners round" if round_ >= 3 else "corners sharp" if round_ == 0 else "corners mixed"


def _ink(look: _Look, row, ground: np.ndarray) -> str:
    """The row's ink: its pixels farthest from the ground."""
    pixels = look.crop(row).reshape(-1, 3)
    if len(pixels) == 0:
        return "ink none"
    gap = np.abs(pixels - ground).sum(axis=1)
    ink = pixels[gap >= np.percentile(gap, 90)].mean(axis=0)
    tone = "light" if ink.mean() >= LIGHT else "dark" if ink.mean() < DARK else "mid"
    return f"ink {tone}{', colourful' if float(ink.max() - ink.min()) >= COLOURFUL else ''}"


def _rows(look: _Look, local) -> list[str]:
    rows = [b.rect for b in look.boxes if _inside(b.rect, local)]
    if not rows:
        return ["rows 0"]
    g = look.glyph
    heights = sorted((r[3] - r[1]) / g for r in rows)
    left = min(r[0] - local[0] for r in rows) / g
    right = min(local[2] - r[2] for r in rows) / g
    top = min(r[1] - local[1] for r in rows) / g
    bottom = min(local[3] - r[3] for r in rows) / g
    count = "1" if len(rows) == 1 else "2-3" if len(rows) <= 3 else "4+"
    centred = "centred" if abs(left - right) <= CENTRED * max(1.0, left + right) else "off centre"
    span = (max(r[3] for r in rows) - min(r[1] for r in rows)) / max(1, local[3] - local[1])
    place = "at top" if top <= bottom * 0.5 else "at bottom" if bottom <= top * 0.5 else "in the middle"
    ground = _mode_colour(look.crop(local).reshape(-1, 3))[0]
    return [f"rows {count}", f"row height {_band(heights[len(heights) // 2], ROW_HEIGHTS, ' glyphs')}",
            f"rows' left inset {_band(max(0.0, left), INSETS, ' glyphs')}",
            f"rows' top/bottom inset {_band(max(0.0, min(top, bottom)), INSETS, ' glyphs')}",
            f"rows {centred}", f"rows {place}", f"rows span {_band(span, SPANS)} of the height",
            _ink(look, rows[0], ground)]


def _drawing(look: _Look, local) -> list[str]:
    """The drawing in the block: its parts off both the block's ground and
    the background (its rows of print cut out), the largest one's size and
    fill, and where the print stands against it."""
    from scipy import ndimage
    block = look.crop(local)
    if block.size == 0:
        return []
    ground = _mode_colour(block.reshape(-1, 3))[0]
    off = ((np.abs(block - ground).sum(axis=2) > SAME_COLOUR) &
           (np.abs(block - look.background).sum(axis=2) > SAME_COLOUR))
    rows = [b.rect for b in look.boxes if _inside(b.rect, local)]
    for r in rows:
        off[max(0, r[1] - local[1]):max(0, r[3] - local[1]), max(0, r[0] - local[0]):max(0, r[2] - local[0])] = False
    labels, n = ndimage.label(off)
    g = look.glyph
    parts = [(sl, int((labels[sl] == k + 1).sum())) for k, sl in enumerate(ndimage.find_objects(labels))
             if sl is not None and sl[0].stop - sl[0].start >= PART_GLYPHS * g and sl[1].stop - sl[1].start >= PART_GLYPHS * g]
    if not parts:
        return ["drawing: none"]
    sl, area = max(parts, key=lambda p: p[1])
    h, w = sl[0].stop - sl[0].start, sl[1].stop - sl[1].start
    count = "1" if len(parts) == 1 else "2-3" if len(parts) <= 3 else "4+"
    out = [f"drawing parts {count}", f"drawing's largest part {_band(h / g, PART_HEIGHTS, ' glyphs')} high",
           f"drawing's largest part fills {_band(area / max(1, h * w), PART_FILLS)} of its box"]
    colour, share = _mode_colour(block[sl].reshape(-1, 3)[(labels[sl] > 0).reshape(-1)])
    tone = "light" if colour.mean() >= LIGHT else "dark" if colour.mean() < DARK else "mid"
    named = ("a received fill" if _same(colour, look.fills["left"]) else "an own fill"
             if _same(colour, look.fills["right"]) else "other")
    out += [f"drawing's colour {tone}{', colourful' if float(colour.max() - colour.min()) >= COLOURFUL else ''}",
            f"drawing's colour {named}, flat {_band(share, GROUND_SHARES)}",
            f"drawing's largest part {_band(w / g, PART_HEIGHTS, ' glyphs')} wide"]
    if rows:
        top = min(r[1] for r in rows) - local[1]
        gap = (top - sl[0].stop) / g
        out.append(f"print's top under the drawing's bottom by {_band(gap, PRINT_GAPS, ' glyphs')}" if gap >= 0
                   else "print's top over the drawing's bottom")
        middle = (min(r[0] for r in rows) + max(r[2] for r in rows)) / 2 - local[0]
        out.append(f"print's middle off the drawing's by {_band(abs(middle - (sl[1].start + sl[1].stop) / 2) / g, (1, 3), ' glyphs')}")
    return out


def block_descriptors(look: _Look, rect) -> list[str]:
    local = look.local(rect)
    height = (local[3] - local[1]) / look.glyph
    return [f"height {_band(height, SIZE_BANDS, ' glyphs')}", *_ground(look, local), _corners(look, local),
            *_rows(look, local), *_drawing(look, local)]


def _length(text: str) -> str:
    return f"text {_band(len(''.join(text.split())), LENGTHS, ' chars')}"


def _unpaired_over(preds: Sequence[Scored], paired: set, shown: Sequence[Scored], kind: str):
    """Each unpaired item of `preds` whose most overlapping shown item is of `kind`, with that item."""
    for i, p in enumerate(preds):
        under = max(shown, key=lambda t: overlap(p.rect, t.rect), default=None)
        if i not in paired and under is not None and under.kind == kind and overlap(p.rect, under.rect) > 0:
            yield p, under


def _traced_picture(rect, steps: Sequence[tuple[str, Sequence[tuple]]]) -> str:
    """Where the traced steps lost the picture at `rect`: never among the
    block finder's pictures, or the step after which no item covered it."""
    covers = [any(iou(rect, r) >= TRACED_IOU for r in rects) for _, rects in steps]
    first = next((k for k, (name, _) in enumerate(steps) if name == MEDIA_STEP), None)
    if first is None:
        return "no trace"
    if not covers[first]:
        inside = max((overlap(rect, r) for r in steps[first][1]), default=0.0)
        return f"the block finder gave no picture over it (one {_band(inside, (0.25, 0.5, 0.9))} inside it)"
    last = next((k for k in range(first, len(steps)) if not covers[k]), None)
    return f"found, then dropped by {steps[last][0]}" if last is not None else "found, kept to the end"


def pictext_fates(rendered: RenderedScene, predicted: Sequence[Scored], truth: Sequence[Scored],
                  unscored: Sequence[Scored] = (), steps: Sequence[tuple[str, Sequence[tuple]]] = ()) -> Counter:
    """Descriptor counts of the pictures read as messages, the extra messages
    over a picture and the extra pictures over a message."""
    fates: Counter = Counter()
    pictures = [t for t in truth if t.kind == "image"]
    messages = [t for t in truth if t.kind == "message"]
    pred_pics = [p for p in predicted if p.kind == "image"]
    pred_msgs = [p for p in predicted if p.kind == "message"]
    found_pics = {j for _, j in pair_items(pred_pics, pictures)}
    paired_msgs = {i for i, _ in pair_items(pred_msgs, messages)}
    paired_pics = {i for i, _ in pair_items(pred_pics, pictures)}
    look: _Look | None = None

    def described(label: str, rect) -> None:
        nonlocal look
        look = look or _Look(rendered)
        for d in block_descriptors(look, rect):
            fates[f"{label} ~ {d}"] += 1

    for j, t in enumerate(pictures):
        if j in found_pics:
            continue
        over = max(predicted, key=lambda p: overlap(t.rect, p.rect), default=None)
        if over is not None and over.kind == "message" and overlap(t.rect, over.rect) > 0:
            described("image read as message", t.rect)
            if steps:
                fates[f"image read as message ~ {_traced_picture(t.rect, steps)}"] += 1
    shown = [*truth, *unscored]
    for p, under in _unpaired_over(pred_msgs, paired_msgs, shown, "image"):
        j = pictures.index(under)
        label = "extra message over a image"
        fates[f"{label} ~ the picture {'found too' if j in found_pics else 'missed'}"] += 1
        fates[f"{label} ~ {_length(p.text)}"] += 1
        look = look or _Look(rendered)
        lines = (p.rect[3] - p.rect[1]) / (look.glyph * LINE_PITCH_OVER_GLYPH)
        fates[f"{label} ~ item {_band(lines, (1.5, 3.5), ' lines')}"] += 1
        described(label, under.rect)
    for p, under in _unpaired_over(pred_pics, paired_pics, shown, "message"):
        described("extra image over a message", under.rect)
        beside = any(overlap(p.rect, t.rect) > 0 for t in pictures)
        fates[f"extra image over a message ~ {'a picture beside it' if beside else 'no picture beside it'}"] += 1
        fates[f"extra image over a message ~ {_length(under.text)}"] += 1
    return fates
