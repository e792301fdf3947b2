"""What the pictures that came out wrong look like, as totals a set can show.

For each truth picture (kind "image") that no image item reads right, one
count line per descriptor: its fate (missed, or paired but wrong in a field)
and one fact of its look, measured on the screenshot and stated in the
screenshot's measured look (the analyser's step trace gives it: glyph
height, avatar side, background): its size in avatar sides, its aspect,
its ground (light, dark, colourful or mid), the share of it that shows the
chat background (a sticker's transparent ground), the contrast at its edge with
what lies around it, whether a nickname row stands over it and how near,
whether an analyser's hidden row (a nickname row it does not show) lies
over it and where, whether it touches another truth item or the view's
edge, how many text rows lie over it, what a hidden row over its top is
(its nickname row, a row of its own, another), whether its nickname row
came out as one, and how far it stands from its avatar column.  The lines count over the whole
set only, so the check and blind sets show them too.
"""
from __future__ import annotations

from collections import Counter
from typing import Any, Sequence

import numpy as np

Rect = tuple[int, int, int, int]

PICTURE_KIND = "image"
GLYPH_AT_100 = 13.0       # the body glyph's height at 100 %, when the look measured none
AVATAR_AT_100 = 36.0      # the avatar side at 100 %, when the look measured none
EDGE_RING = 3             # px of the ring read inside and outside a picture's edge
NEAR_GLYPHS = 1.0         # a nickname row within this many glyph heights above a picture stands "right over" it
TOUCH_GLYPHS = 0.5        # items closer than this many glyph heights touch
LIGHT, DARK = 200, 60     # mean grey of a light and a dark ground
COLOURFUL = 40            # mean spread of a pixel's channels on a colourful ground
CONTRAST_BANDS = (8, 24, 60)
BACKGROUND_GAP = 9        # summed channel gap within which a pixel shows the background (plus the look's noise)   # summed channel gap between the ring inside a picture and the one outside


def _units(look: dict[str, Any]) -> tuple[float, float]:
    scale = float(look.get("scale") or 1.0)
    glyph = float(look.get("glyph_h") or 0.0) or GLYPH_AT_100 * scale
    avatar = float(look.get("avatar_side") or 0.0) or AVATAR_AT_100 * scale
    return glyph, avatar


def _band(value: float, edges: Sequence[float], unit: str) -> str:
    for low, high in zip((None, *edges), (*edges, None)):
        if high is None or value < high:
            if low is None:
                return f"under {high:g} {unit}"
            return f"{low:g}+ {unit}" if high is None else f"{low:g}-{high:g} {unit}"
    return ""


def _local(rect: Rect, origin: tuple[int, int], size: tuple[int, int]) -> Rect:
    w, h = size
    return (max(0, rect[0] - origin[0]), max(0, rect[1] - origin[1]),
            min(w, rect[2] - origin[0]), min(h, rect[3] - origin[1]))


def _ground(patch: np.ndarray) -> str:
    grey = float(patch.mean())
    spread = float((patch.max(axis=2).astype(int) - patch.min(axis=2).astype(int)).mean())
    if spread >= COLOURFUL:
        return "colourful"
    return "light" if grey >= LIGHT else "dark" if grey <= DARK else "mid"


def _background_share(patch: np.ndarray, look: dict[str, Any]) -> float:
    """The share of the patch's pixels that show the chat background."""
    background = look.get("background")
    if not background or not patch.size:
        return 0.0
    rgb = np.array(background[::-1], dtype=float)  # the look's colours are (blue, green, red)
    gap = np.abs(patch.astype(float) - rgb).sum(axis=2)
    return float((gap <= BACKGROUND_GAP + 6 * float(look.get("noise") or 0.0)).mean())


def _edge_contrast(pixels: np.ndarray, r: Rect) -> float:
    """The summed channel gap between the mean colours of the rings just
    inside and just outside the rect's edge."""
    h, w = pixels.shape[:2]
    x1, y1, x2, y2 = r
    k = EDGE_RING
    outer = pixels[max(0, y1 - k):min(h, y2 + k), max(0, x1 - k):min(w, x2 + k)].astype(float)
    inner_box = pixels[y1:y2, x1:x2].astype(float)
    core = pixels[y1 + k:y2 - k, x1 + k:x2 - k].astype(float) if y2 - y1 > 2 * k and x2 - x1 > 2 * k else None
    inner_sum = inner_box.reshape(-1, 3).sum(axis=0)
    inner_n = inner_box.shape[0] * inner_box.shape[1]
    if core is not None:
        inner_sum = inner_sum - core.reshape(-1, 3).sum(axis=0)
        inner_n -= core.shape[0] * core.shape[1]
    outer_sum = outer.reshape(-1, 3).sum(axis=0) - inner_box.reshape(-1, 3).sum(axis=0)
    outer_n = outer.shape[0] * outer.shape[1] - inner_box.shape[0] * inner_box.shape[1]
    if inner_n <= 0 or outer_n <= 0:
        return 0.0
    return float(np.abs(inner_sum / inner_n - outer_sum / outer_n).sum())


def _inter(a: Rect, b: Rect) -> tuple[int, int]:
    return min(a[2], b[2]) - max(a[0], b[0]), min(a[3], b[3]) - max(a[1], b[1])


def _gap(a: Rect, b: Rect) -> float:
    """The distance between two rects (0 when they meet or overlap)."""
    dx = max(0, max(a[0], b[0]) - min(a[2], b[2]))
    dy = max(0, max(a[1], b[1]) - min(a[3], b[3]))
    return float(max(dx, dy))


def _nickname_over(t: Rect, nicknames: Sequence[Rect], glyph: float) -> str:
    above = [n for n in nicknames if _inter(t, n)[0] > 0 and n[3] <= t[1] + glyph and n[1] < t[1]]
    if not above:
        return "no nickname row over it"
    gap = min(t[1] - n[3] for n in above)
    if gap < 0:
        return "a nickname row overlapping its top"
    return "a nickname row right over it" if gap <= NEAR_GLYPHS * glyph else "a nickname row farther over it"


def _hidden_over(t: Rect, hidden: Sequence[Rect], glyph: float) -> str:
    over = [h for h in hidden if min(_inter(t, h)) > 0]
    if not over:
        return "no hidden row over it"
    depth = max(min(h[3], t[3]) - t[1] for h in over)
    tall = max(h[3] - h[1] for h in over)
    where = "at its top" if depth <= 2 * glyph else "inside it"
    return (f"a hidden row over it {where} ({_band(depth / glyph, (0.5, 1, 2, 4), 'glyphs')} deep, "
            f"{_band(tall / glyph, (1, 2, 4), 'glyphs')} tall)")


def _hidden_row_is(t: Rect, hidden: Sequence[Rect], nicknames: Sequence[Rect], glyph: float) -> str | None:
    """What the hidden row over the picture's top is: its nickname row (a
    truth nickname row under it), a row of the picture's own (its middle
    inside the picture) or another row; None with no hidden row over it."""
    over = [h for h in hidden if min(_inter(t, h)) > 0 and min(h[3], t[3]) - t[1] <= 2 * glyph]
    if not over:
        return None
    if any(min(_inter(h, n)) > 0 for h in over for n in nicknames):
        return "the hidden row over its top is a nickname row"
    if any(t[1] <= (h[1] + h[3]) / 2 < t[3] for h in over):
        return "the hidden row over its top is a row of its own"
    return "the hidden row over its top is another row"


def _nickname_found(t: Rect, nicknames: Sequence[Rect], hidden: Sequence[Rect], glyph: float) -> str:
    """Whether the nickname row right over the picture came out as a row
    the tree hides (the analyser read it as a nickname row)."""
    above = [n for n in nicknames if _inter(t, n)[0] > 0 and n[1] < t[1] and t[1] - n[3] <= NEAR_GLYPHS * glyph]
    if not above:
        return "no nickname row of its own over it"
    found = any(min(_inter(n, h)) > 0 for n in above for h in hidden)
    return "its nickname row read as one" if found else "its nickname row not read as one"


def _from_avatars(t: Rect, side: str, origin: tuple[int, int], look: dict[str, Any], avatar: float) -> str:
    """How far the picture stands from its side's avatar column, in avatar sides."""
    left, right = look.get("left_avatars"), look.get("right_avatars")
    x1, x2 = t[0] - origin[0], t[2] - origin[0]
    if side == "left" and left:
        gap = x1 - left[1]
    elif side == "right" and right:
        gap = right[0] - x2
    else:
        return "no avatar column measured on its side"
    if gap < 0:
        return "over its avatar column"
    return f"{_band(gap / avatar, (0.25, 0.5, 1), 'avatar sides')} from its avatar column"


def _rows_over(t: Rect, rows: Sequence[Rect]) -> int:
    return sum(1 for r in rows if t[0] <= (r[0] + r[2]) / 2 < t[2] and t[1] <= (r[1] + r[3]) / 2 < t[3])


def _fate(t: Any, pairs: dict[int, Any], index: int, predicted: Sequence[Any]) -> str | None:
    from .scoring import is_correct, normalise_text, overlap

    pred = pairs.get(index)
    if pred is None:
        over = [p for p in predicted if overlap(tuple(t.rect), tuple(p.rect)) > 0]
        if not over:
            return "missed, nothing over it"
        return f"missed, read as {max(over, key=lambda p: overlap(tuple(t.rect), tuple(p.rect))).kind}"
    if is_correct(pred, t):
        return None
    if pred.side != t.side:
        return "wrong side"
    return "wrong sender" if normalise_text(pred.sender) != normalise_text(t.sender) else "wrong text"


def picture_fates(image: Any, origin: tuple[int, int], look: dict[str, Any], predicted: Sequence[Any],
                  truth: Sequence[Any], unscored: Sequence[Any], hidden: Sequence[Rect],
                  rows: Sequence[Sequence[Any]], view: Rect) -> Counter:
    """Count lines of what each picture not read right looks like (`rows`
    the OCR rows as [quad, text, score] in image pixels)."""
    from .scoring import pair_items

    preds = [p for p in predicted if p.kind == PICTURE_KIND]
    truths = [t for t in truth if t.kind == PICTURE_KIND]
    pairs = {j: preds[i] for i, j in pair_items(preds, truths)}
    glyph, avatar = _units(look)
    pixels = np.asarray(image.convert("RGB"))
    size = (pixels.shape[1], pixels.shape[0])
    nicknames = [tuple(u.rect) for u in unscored]
    row_rects = [(min(p[0] for p in q) + origin[0], min(p[1] for p in q) + origin[1],
                  max(p[0] for p in q) + origin[0], max(p[1] for p in q) + origin[1]) for q, *_ in rows]
    others = [tuple(t.rect) for t in truth]
    out: Counter = Counter()
    for j, t in enumerate(truths):
        fate = _fate(t, pairs, j, predicted)
        if fate is None:
            continue
        rect = tuple(t.rect)
        w, h = rect[2] - rect[0], rect[3] - rect[1]
        local = _local(rect, origin, size)
        patch = pixels[local[1]:local[3], local[0]:local[2]]
        facts = [
            f"size {_band(min(w, h) / avatar, (1, 2, 3, 5), 'avatar sides')} across",
            f"height {_band(h / glyph, (4, 8, 15, 25), 'glyphs')}",
            f"aspect {_band(w / max(1, h), (0.5, 0.8, 1.25, 2), 'wide per high')}",
            f"ground {_ground(patch) if patch.size else 'off the view'}",
            f"edge contrast {_band(_edge_contrast(pixels, local), CONTRAST_BANDS, 'levels')}",
            _nickname_over(rect, nicknames, glyph),
            _hidden_over(rect, hidden, glyph),
            ("touching another item" if any(o != rect and _gap(rect, o) < TOUCH_GLYPHS * glyph for o in others)
             else "apart from other items"),
            ("cut by the view's edge" if rect[1] <= view[1] or rect[3] >= view[3] else "whole in the view"),
            f"{min(_rows_over(rect, row_rects), 3)}{'+' if _rows_over(rect, row_rects) >= 3 else ''} rows over it",
        ]
        inside = _band(_background_share(patch, look), (0.25, 0.5, 0.75, 0.9), "of it")
        facts.append(f"background inside {inside}")
        hidden_kind = _hidden_row_is(rect, hidden, nicknames, glyph)
        if hidden_kind:
            facts.append(hidden_kind)
        facts.append(_nickname_found(rect, nicknames, hidden, glyph))
        facts.append(_from_avatars(rect, t.side, origin, look, avatar))
        for fact in facts:
            out[f"image {fate} · {fact}"] += 1
    return out
