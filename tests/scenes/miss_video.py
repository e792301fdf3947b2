"""What the videos the analyser got wrong look like, and what lies over them.

`video_fates` gives, for one scene, counts a set can show by its totals
only: for each truth video that is not read right, how it went (wrong in
a field, read as another kind, nothing over it) with its size in line
heights, its shape, its frame's brightness, whether a play mark shows in
its middle, where its duration line was read (inside the frame, across
its bottom edge, under it, or not at all) and whether the view's edge
cuts it; for each extra item over a video, whether it lies inside the
video's frame or reaches beyond it, where in the frame it stands and how
many lines high it is.  For a video not found at all (nothing over it,
read as another kind, or only extras over it), facet lines tell why its
frame may not stand out: its contrast with the chat background and along
its edge, its texture, what the play mark looks like in its middle (a
ring, a filled disc or no mark, and its size against the frame), where
its badge stands, whether text lies in its middle, where the view's
edge cuts it and how much is left, and what block the analyser's block
finder found over its frame (none, a part, one fitting it, one reaching
past it above, below or beside: closed with what stands by it).  No line names a scene.

Sizes are in line heights: the median height of the scene's read rows.
"""
from __future__ import annotations

import re
from collections import Counter
from statistics import median
from typing import Any, Sequence

import numpy as np

from .miss_extras import _band
from .scoring import (Scored, is_correct, most_overlapping, normalise_text, overlap, pair_items,
                      unpaired_predictions)

DURATION = re.compile(r"^\s*(\d{1,2}:)?\d{1,2}:\d{2}\s*$")
DURATION_IN = re.compile(r"\d{1,2}:\d{2}")
SMALL_LINES, LARGE_LINES = 6, 12      # a frame's shorter side in line heights: small / mid / large
LANDSCAPE, PORTRAIT = 1.2, 1 / 1.2     # width over height
DARK_LUMA, LIGHT_LUMA = 80, 170        # a frame's mean luma: dark / mid / light
MARK_SHARE = 0.2                       # the middle patch's side over the frame's shorter side
MARK_CONTRAST = 25                     # luma levels the middle's brightest or darkest tenth stands off the frame's median
UNDER_REACH = 2.0                      # line heights under a frame a duration line may stand
EDGE_REACH = 2                         # px from the view's edge that count as cut
SAME_ITEM_SHARE = 0.6                  # overlap, and size ratio, of two rects taken for one item
INSIDE_SHARE = 0.9                     # share of an extra item's area inside the frame to count as inside
CONTRAST_BANDS = (15, 40, 80)          # luma levels, frame's median to the background's
TEXTURE_BANDS = (3, 10)                # luma spread in the frame off its middle: flat / little / textured
EDGE_RING = 2                          # px inside and outside the frame's edge compared
MARK_BRIGHT = 200                      # luma of a play mark's white ring or triangle
MARK_DARK_SHARE = 0.35                 # a middle patch this share darker than the frame: a filled disc
FACET = " · "
BLOCK_COVER = 0.9                      # share of the frame a block finder's block covers to count as over it


def _line_unit(rows: Sequence[Any]) -> float:
    heights = [max(p[1] for p in quad) - min(p[1] for p in quad) for quad, *_ in rows]
    return float(median(heights)) if heights else 20.0


def _row_rects(rows: Sequence[Any], origin: tuple[int, int]) -> list[tuple[tuple[int, int, int, int], str]]:
    ox, oy = origin
    out = []
    for quad, text, *_ in rows:
        xs, ys = [p[0] for p in quad], [p[1] for p in quad]
        out.append(((int(min(xs)) + ox, int(min(ys)) + oy, int(max(xs)) + ox, int(max(ys)) + oy), str(text)))
    return out


def _size_label(rect: tuple[int, int, int, int], unit: float) -> str:
    w, h = rect[2] - rect[0], rect[3] - rect[1]
    short = min(w, h) / unit
    size = "small" if short < SMALL_LINES else "large" if short >= LARGE_LINES else "mid"
    aspect = w / max(1, h)
    shape = "landscape" if aspect >= LANDSCAPE else "portrait" if aspect <= PORTRAIT else "square"
    return f"{size} {shape}"


def _frame_labels(luma: np.ndarray, rect: tuple[int, int, int, int], origin: tuple[int, int]) -> str:
    ox, oy = origin
    x1, y1, x2, y2 = rect[0] - ox, rect[1] - oy, rect[2] - ox, rect[3] - oy
    frame = luma[max(0, y1):max(0, y2), max(0, x1):max(0, x2)]
    if frame.size == 0:
        return "no pixels"
    mean = float(frame.mean())
    tone = "dark" if mean < DARK_LUMA else "light" if mean >= LIGHT_LUMA else "mid"
    h, w = frame.shape
    half = max(2, int(min(w, h) * MARK_SHARE / 2))
    middle = frame[h // 2 - half:h // 2 + half, w // 2 - half:w // 2 + half]
    ground = float(np.median(frame))
    stands = middle.size and (float(np.percentile(middle, 90)) - ground >= MARK_CONTRAST
                              or ground - float(np.percentile(middle, 10)) >= MARK_CONTRAST)
    mark = "mark seen" if stands else "no mark seen"
    return f"{tone} frame, {mark}"


def _duration_label(rect: tuple[int, int, int, int], rows: Sequence[tuple[tuple[int, int, int, int], str]],
                    unit: float) -> str:
    x1, y1, x2, y2 = rect
    for (rx1, ry1, rx2, ry2), text in rows:
        if not DURATION.match(text) or rx2 <= x1 or rx1 >= x2:
            continue
        if ry1 >= y1 and ry2 <= y2 and ry1 >= (y1 + y2) / 2:
            return "duration inside"
        if ry1 < y2 < ry2:
            return "duration across its bottom edge"
        if y2 <= ry1 <= y2 + UNDER_REACH * unit:
            return "duration under it"
    return "no duration read"


def _cut_label(rect: tuple[int, int, int, int], view: tuple[int, int, int, int]) -> str:
    return ", cut by the view" if rect[1] <= view[1] + EDGE_REACH or rect[3] >= view[3] - EDGE_REACH else ""


def _background_luma(luma: np.ndarray) -> float:
    """The chat background's luma: the most common level of the screenshot."""
    hist = np.bincount(np.clip(luma, 0, 255).astype(np.int64).ravel(), minlength=256)
    return float(np.argmax(hist))


def _mark_facet(frame: np.ndarray) -> str:
    """What the frame's middle shows: a white ring or triangle, a filled
    dark disc, or nothing, and the bright mark's size against the frame."""
    h, w = frame.shape
    short = min(w, h)
    half = max(2, int(short * 0.3))
    middle = frame[max(0, h // 2 - half):h // 2 + half, max(0, w // 2 - half):w // 2 + half]
    if middle.size == 0:
        return "no middle"
    ground = float(np.median(frame))
    bright = middle >= max(MARK_BRIGHT, ground + MARK_CONTRAST)
    dark = middle <= ground - MARK_CONTRAST
    if bright.any():
        ys, xs = np.nonzero(bright)
        size = max(xs.max() - xs.min(), ys.max() - ys.min()) + 1
        share = size / max(1, short)
        kind = "white mark on a dark disc" if dark.mean() >= MARK_DARK_SHARE / 4 else "white mark alone"
        return f"{kind}, {_band(share * 100, (15, 30, 50), '% of the shorter side')}"
    if dark.mean() >= MARK_DARK_SHARE / 4:
        return "dark disc, no white mark"
    return "no mark in the middle"


def _frame_facets(luma: np.ndarray, rect: tuple[int, int, int, int], origin: tuple[int, int],
                  rows: Sequence[tuple[tuple[int, int, int, int], str]], unit: float,
                  view: tuple[int, int, int, int]) -> list[str]:
    ox, oy = origin
    x1, y1, x2, y2 = rect[0] - ox, rect[1] - oy, rect[2] - ox, rect[3] - oy
    frame = luma[max(0, y1):max(0, y2), max(0, x1):max(0, x2)]
    if frame.size == 0:
        return []
    h, w = frame.shape
    out = [f"contrast with the background {_band(abs(float(np.median(frame)) - _background_luma(luma)), CONTRAST_BANDS, 'levels')}"]
    inside = np.concatenate([frame[:, :EDGE_RING].ravel(), frame[:, -EDGE_RING:].ravel()])
    lx1, lx2 = max(0, x1 - EDGE_RING), min(luma.shape[1], x2 + EDGE_RING)
    outside = np.concatenate([luma[max(0, y1):max(0, y2), lx1:max(0, x1)].ravel(),
                              luma[max(0, y1):max(0, y2), x2:lx2].ravel()])
    if inside.size and outside.size:
        out.append(f"side edge contrast {_band(abs(float(np.median(inside)) - float(np.median(outside))), CONTRAST_BANDS, 'levels')}")
    mask = np.ones_like(frame, dtype=bool)
    mask[h // 4:h - h // 4, w // 4:w - w // 4] = False
    mask[int(h * 0.7):, :] = False
    spread = float(frame[mask].std()) if mask.any() else 0.0
    out.append("texture " + ("flat" if spread < TEXTURE_BANDS[0] else "little" if spread < TEXTURE_BANDS[1] else "textured"))
    out.append(_mark_facet(frame))
    badge = "no badge read"
    middle_text = 0
    for (rx1, ry1, rx2, ry2), text in rows:
        cx, cy = (rx1 + rx2) / 2, (ry1 + ry2) / 2
        if not (rect[0] <= cx <= rect[2] and rect[1] <= cy <= rect[3]):
            continue
        if DURATION.match(text):
            side = "right" if rect[2] - rx2 <= rx1 - rect[0] else "left"
            badge = f"badge read in the bottom {side} corner" if cy >= (rect[1] + rect[3]) / 2 else "badge read high"
        elif rect[1] + (rect[3] - rect[1]) / 3 <= cy <= rect[3] - (rect[3] - rect[1]) / 3:
            middle_text += 1
    out.append(badge)
    out.append(f"{middle_text} rows of text in its middle third" if middle_text else "no text in its middle third")
    if rect[1] <= view[1] + EDGE_REACH or rect[3] >= view[3] - EDGE_REACH:
        edge = "top" if rect[1] <= view[1] + EDGE_REACH else "bottom"
        left = (rect[3] - rect[1]) / unit
        out.append(f"cut at the view's {edge}, {_band(left, (2, 4, 6), 'lines left')}")
    else:
        out.append("whole in the view")
    return out


def _neighbour_facet(video: Scored, truth: Sequence[Scored], unit: float) -> str:
    """How near the closest other item above or below the video stands, in line heights."""
    gaps = []
    for t in truth:
        if t is video or t.rect[2] <= video.rect[0] or t.rect[0] >= video.rect[2]:
            continue
        if t.rect[3] <= video.rect[1]:
            gaps.append(video.rect[1] - t.rect[3])
        elif t.rect[1] >= video.rect[3]:
            gaps.append(t.rect[1] - video.rect[3])
        else:
            gaps.append(0)
    if not gaps:
        return "no item above or below it"
    return f"nearest item above or below {_band(min(gaps) / unit, (0.5, 1, 2), 'lines away')}"


def _block_facet(image: Any, rect: tuple[int, int, int, int], origin: tuple[int, int]) -> str:
    """What the analyser's block finder found over the frame: no block, a
    block over a part of it, a block fitting it, or one over it that
    reaches past it (closed with what stands by it, and on which sides)."""
    import kestrix.chatlens as cl

    bgr = np.ascontiguousarray(np.asarray(image.convert("RGB"))[:, :, ::-1])
    ox, oy = origin
    x1, y1, x2, y2 = rect[0] - ox, rect[1] - oy, rect[2] - ox, rect[3] - oy
    local = (x1, y1, x2, y2)
    blobs = [tuple(b) for b in cl.detect_message_blobs(bgr)]
    over = [b for b in blobs if overlap(local, b) > 0]
    if not over:
        return "block finder: no block over its frame"
    best = max(over, key=lambda b: _covered_share(local, b))
    if _covered_share(local, best) < BLOCK_COVER:
        return "block finder: a block over a part of its frame"
    reach = max(2, (y2 - y1) // 10)
    sides = [name for name, past in (("above", y1 - best[1]), ("below", best[3] - y2),
                                     ("beside", max(x1 - best[0], best[2] - x2))) if past > reach]
    return f"block finder: a block over it reaching past it {' and '.join(sides)}" if sides else \
        "block finder: a block fitting its frame"


def _missed_fate(truth: Scored, paired: Scored | None, predicted: Sequence[Scored]) -> str:
    if paired is not None:
        if paired.side != truth.side:
            return "wrong side"
        return "wrong sender" if normalise_text(paired.sender) != normalise_text(truth.sender) else "wrong text"
    over = [p for p in predicted if overlap(truth.rect, p.rect) > 0]
    if not over:
        return "nothing over it"
    best = max(over, key=lambda p: overlap(truth.rect, p.rect))
    return f"read as {best.kind}" if best.kind != "video" else "merged into another video"


def _text_form(text: str) -> str:
    """An item's text by its form: a duration, a duration with more, or other text."""
    stripped = text.strip()
    if DURATION.match(stripped):
        return "reading m:ss" if stripped.count(":") == 1 else "reading h:mm:ss"
    if DURATION_IN.search(stripped):
        return "holding a duration among more"
    return "reading other text"


def _name_label(paired: Scored | None, truth: Scored) -> str:
    """For a video read with the wrong text: what its name lacks or holds."""
    if paired is None or not paired.text:
        return ""
    got, want = DURATION_IN.search(paired.text), DURATION_IN.search(truth.text)
    if want and not got:
        return ", its name lacks the duration"
    if got and not want:
        return ", its name holds a duration the view cuts"
    return ", its name holds another duration" if got else ", its name reads other text"


def _where_over(item: Scored, video: Scored, unit: float) -> str:
    ix1, iy1, ix2, iy2 = item.rect
    vx1, vy1, vx2, vy2 = video.rect
    w = max(0, min(ix2, vx2) - max(ix1, vx1))
    h = max(0, min(iy2, vy2) - max(iy1, vy1))
    area = max(1, (ix2 - ix1) * (iy2 - iy1))
    inside = "inside its frame" if w * h / area >= INSIDE_SHARE else "reaching beyond its frame"
    centre = (iy1 + iy2) / 2
    third = (vy2 - vy1) / 3
    band = "top" if centre < vy1 + third else "bottom" if centre >= vy2 - third else "middle"
    lines = max(1, round((iy2 - iy1) / unit))
    return f"{inside}, in its {band} third, {lines} line{'s' if lines > 1 else ''} high, {_text_form(item.text)}"


def _first_step(rect: tuple[int, int, int, int], steps: Sequence[tuple[str, Sequence[tuple]]]) -> str:
    """The traced step after which an item like the one at `rect` first lay there."""
    area = max(1, (rect[2] - rect[0]) * (rect[3] - rect[1]))
    for name, rects in steps:
        for r in rects:
            r_area = max(1, (r[2] - r[0]) * (r[3] - r[1]))
            if overlap(rect, tuple(r)) >= SAME_ITEM_SHARE and min(area, r_area) >= SAME_ITEM_SHARE * max(area, r_area):
                return f", first seen after {name}"
    return ""


def _video_found_as(video: Scored, item: Scored, predicted: Sequence[Scored]) -> str:
    """What else lies over the video: the item that covers most of it."""
    others = [p for p in predicted if p is not item and overlap(video.rect, p.rect) > 0 and p.kind != item.kind]
    best = max(others, key=lambda p: _covered_share(video.rect, p.rect), default=None)
    if best is None or _covered_share(video.rect, best.rect) < SAME_ITEM_SHARE:
        return ", the video itself not found"
    return f", the video read as {best.kind}"


def _covered_share(rect: tuple[int, int, int, int], by: tuple[int, int, int, int]) -> float:
    w = max(0, min(rect[2], by[2]) - max(rect[0], by[0]))
    h = max(0, min(rect[3], by[3]) - max(rect[1], by[1]))
    return w * h / max(1, (rect[2] - rect[0]) * (rect[3] - rect[1]))


def video_fates(image: Any, origin: tuple[int, int], rows: Sequence[Any], predicted: Sequence[Scored],
                truth: Sequence[Scored], view: tuple[int, int, int, int],
                steps: Sequence[tuple[str, Sequence[tuple]]] = ()) -> Counter:
    """Counts of the scene's videos not read right, and of the extra items
    over a video, each with the look it shows (see the module's text)."""
    fates: Counter = Counter()
    videos = [t for t in truth if t.kind == "video"]
    if not videos:
        return fates
    luma = np.asarray(image.convert("L"), dtype=np.float32)
    unit = _line_unit(rows)
    row_rects = _row_rects(rows, origin)
    preds = [p for p in predicted if p.kind == "video"]
    paired = {j: preds[i] for i, j in pair_items(preds, videos)}
    for j, t in enumerate(videos):
        got = paired.get(j)
        if got is not None and is_correct(got, t):
            continue
        fate = _missed_fate(t, got, predicted)
        named = _name_label(got, t) if fate == "wrong text" else ""
        fates[f"video look: {fate}{named}; {_size_label(t.rect, unit)}, "
              f"{_frame_labels(luma, t.rect, origin)}, {_duration_label(t.rect, row_rects, unit)}"
              f"{_cut_label(t.rect, view)}"] += 1
    for kind in sorted({p.kind for p in predicted} - {"video"}):
        for p in unpaired_predictions(predicted, truth, kind):
            at = most_overlapping(p.rect, truth)
            if at is None or truth[at].kind != "video":
                continue
            under = truth[at]
            fates[f"video look: extra {kind} over a video, {_where_over(p, under, unit)}"
                  f"{_video_found_as(under, p, predicted)}{_first_step(p.rect, steps)}"] += 1
    return fates


def unfound_video_facets(image: Any, origin: tuple[int, int], rows: Sequence[Any], predicted: Sequence[Scored],
                         truth: Sequence[Scored], view: tuple[int, int, int, int]) -> Counter:
    """Counts of the facets of the scene's videos that no video item pairs
    with (see the module's text): "video not found · <facet>"."""
    fates: Counter = Counter()
    videos = [t for t in truth if t.kind == "video"]
    preds = [p for p in predicted if p.kind == "video"]
    paired = {j for _i, j in pair_items(preds, videos)}
    unfound = [t for j, t in enumerate(videos) if j not in paired]
    if not unfound:
        return fates
    luma = np.asarray(image.convert("L"), dtype=np.float32)
    unit = _line_unit(rows)
    row_rects = _row_rects(rows, origin)
    for video in unfound:
        facets = _frame_facets(luma, video.rect, origin, row_rects, unit, view)
        for facet in [*facets, _neighbour_facet(video, truth, unit), _block_facet(image, video.rect, origin),
                      f"on the {video.side or 'no'} side"]:
            fates[f"video not found{FACET}{facet}"] += 1
    return fates
