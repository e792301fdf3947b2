"""Totals that describe the extra items over nothing and the second pieces.

An extra item over nothing (no truth or nickname row under it) is told by
its height in body lines, its width in glyphs, its text's length and class,
the ground under it (the background, a bubble fill, another flat colour or
a picture's texture), how far it stands from the view's nearest edge and
the kind of the truth item nearest to it.  A second piece of an item (an
extra over a truth item of its own kind that another item already pairs
with) is told by the lines of the truth item and of each piece, where the
piece stands by the paired one and the gap between them in line pitches,
and whether its text is a part of the truth's.

Every facet is a count over the whole set, keyed by the fate line it
details (`DETAIL_MARK` parts the two), so the check and blind sets can show
them.
"""
from __future__ import annotations

import unicodedata
from collections import Counter
from typing import Any, Callable, Sequence

import numpy as np

from .scoring import Scored, normalise_text, overlap, pair_items

DETAIL_MARK = " ~ "          # parts a fate line from one of its facets
UNMEASURED_GLYPH = 13.0      # a glyph's height when the look measured none (the body font at 100 %)
PITCH_PER_GLYPH = 1.6        # a line's pitch in glyph heights when none was measured
GROUND_SHARE = 0.4           # share of a rect's pixels one colour covers to be its ground
BELOW_REACH_GLYPHS = 8.0     # an item this near the bottom edge tells what lies under it
FLAT_SPREAD = 12.0           # a patch whose pixels spread less than this (levels) is flat, not texture
ADDED_OVERLAP = 0.5          # a traced item lies at an extra's place over this share of the smaller


class _Units:
    def __init__(self, look: dict[str, Any]) -> None:
        glyph = float(look.get("glyph_h") or 0.0)
        scale = float(look.get("scale") or 1.0)
        self.glyph = glyph if glyph > 0 else UNMEASURED_GLYPH * scale
        pitch = float(look.get("line_pitch") or 0.0)
        self.pitch = pitch if pitch > 0 else PITCH_PER_GLYPH * self.glyph


def _lines(height: float, units: _Units) -> str:
    if height < 0.6 * units.glyph:
        return "under a glyph tall"
    n = max(1, int(round((height - units.glyph) / units.pitch)) + 1)
    return f"{n} line{'s' if n > 1 else ''}" if n < 4 else "4+ lines"


def _band(value: float, bands: Sequence[float], unit: str) -> str:
    lo = 0.0
    for hi in bands:
        if value < hi:
            return f"{lo:g}-{hi:g} {unit}"
        lo = hi
    return f"{lo:g}+ {unit}"


def _char_class(ch: str) -> str:
    if ch.isdigit():
        return "digits"
    if "\u3400" <= ch <= "\u9fff" or "\u3040" <= ch <= "\u30ff" or "\uac00" <= ch <= "\ud7af":
        return "CJK"
    if ch.isalpha():
        return "Latin"
    if unicodedata.category(ch).startswith("S") and ord(ch) > 0x2000:
        return "emoji"
    return "punctuation"


def _text_facet(text: str) -> str:
    chars = [c for c in normalise_text(text) if not c.isspace()]
    if not chars:
        return "no text"
    classes = sorted({_char_class(c) for c in chars})
    length = "1 char" if len(chars) == 1 else "2-4 chars" if len(chars) <= 4 else "5+ chars"
    return f"{length}, {'+'.join(classes)}"


def _colour(value: Any) -> np.ndarray | None:
    """A look colour ([b, g, r]) as RGB."""
    return None if not value else np.array(value[::-1], dtype=float)


def _ground(rgb: np.ndarray, rect: tuple[int, int, int, int], origin: tuple[int, int],
            look: dict[str, Any]) -> str:
    x1, y1 = max(0, rect[0] - origin[0]), max(0, rect[1] - origin[1])
    x2, y2 = min(rgb.shape[1], rect[2] - origin[0]), min(rgb.shape[0], rect[3] - origin[1])
    if x2 <= x1 or y2 <= y1:
        return "outside the image"
    patch = rgb[y1:y2, x1:x2].reshape(-1, 3).astype(float)
    tolerance = max(6.0, 6.0 * float(look.get("noise") or 0.0))
    shares = {}
    for name, key in (("the background", "background"), ("the received fill", "received_fill"),
                      ("the own fill", "own_fill")):
        colour = _colour(look.get(key))
        if colour is not None:
            shares[name] = (np.abs(patch - colour).sum(axis=1) <= tolerance).mean()
    best = max(shares, key=shares.get, default=None)
    if best is not None and shares[best] >= GROUND_SHARE:
        return best
    _values, counts = np.unique((patch / 4).round(), axis=0, return_counts=True)
    if counts.max() / len(patch) >= GROUND_SHARE:
        return "another flat colour"
    return "texture" if patch.std(axis=0).mean() >= FLAT_SPREAD else "a soft gradient"


def _edge_facet(rect: tuple[int, int, int, int], view: tuple[int, int, int, int], units: _Units) -> str:
    if rect[1] <= view[1] or rect[3] >= view[3]:
        return "cut by the view's edge"
    top, bottom = rect[1] - view[1], view[3] - rect[3]
    edge = "top" if top < bottom else "bottom"
    return _band(min(top, bottom) / units.glyph, (1, 3, 8), f"glyphs from the {edge} edge")


def _column_facet(rect: tuple[int, int, int, int], origin: tuple[int, int], look: dict[str, Any]) -> str:
    """Where the rect stands across the view: in an avatar column, outside
    the message columns, or within them."""
    x1, x2 = rect[0] - origin[0], rect[2] - origin[0]
    for side in ("left", "right"):
        span = look.get(f"{side}_avatars")
        if span and min(x2, span[1]) - max(x1, span[0]) > (x2 - x1) / 2:
            return f"column: in the {side} avatar column"
    left, right = look.get("left_column_x"), look.get("right_column_x")
    if left is not None and x2 <= left:
        return "column: left of the received column"
    if right is not None and x1 >= right:
        return "column: right of the own column"
    avatars = "avatars measured" if look.get("avatar_side") else "no avatars measured"
    return f"column: within the message columns ({avatars})"


def _row_class(row: np.ndarray, fill: np.ndarray | None, background: np.ndarray | None, tolerance: float) -> str:
    for name, colour in (("fill", fill), ("background", background)):
        if colour is not None and (np.abs(row - colour).sum(axis=1) <= tolerance).mean() >= 0.5:
            return name
    return "other"


def _below_facet(rgb: np.ndarray, p: Scored, origin: tuple[int, int], look: dict[str, Any],
                 units: _Units) -> str | None:
    """What the rows under an item near the bottom edge show down to that
    edge, in the item's middle columns: runs of its side's fill, of the
    background and of other pixels ("fill>background>fill|edge")."""
    x1, x2 = p.rect[0] - origin[0], p.rect[2] - origin[0]
    y = p.rect[3] - origin[1]
    if rgb.shape[0] - y > BELOW_REACH_GLYPHS * units.glyph:
        return None
    x1, x2 = max(0, x1 + (x2 - x1) // 4), min(rgb.shape[1], x2 - (x2 - x1) // 4)
    if x2 <= x1:
        return None
    fill = _colour(look.get("own_fill" if p.side == "right" else "received_fill"))
    background = _colour(look.get("background"))
    tolerance = max(6.0, 6.0 * float(look.get("noise") or 0.0))
    runs: list[str] = []
    for row in range(max(0, y), rgb.shape[0]):
        name = _row_class(rgb[row, x1:x2].astype(float), fill, background, tolerance)
        if not runs or runs[-1] != name:
            runs.append(name)
    return "below to the edge: " + (">".join(runs[:4]) if runs else "nothing")


def _vertical_gap(a: tuple[int, int, int, int], b: tuple[int, int, int, int]) -> float:
    return max(0, max(a[1], b[1]) - min(a[3], b[3]))


def _nearest_facet(rect: tuple[int, int, int, int], shown: Sequence[Scored], units: _Units) -> str:
    if not shown:
        return "alone"
    near = min(shown, key=lambda t: (_vertical_gap(rect, t.rect), abs((t.rect[0] + t.rect[2]) - (rect[0] + rect[2]))))
    gap = _vertical_gap(rect, near.rect) / units.pitch
    beside = min(rect[2], near.rect[2]) > max(rect[0], near.rect[0])
    return (f"by a {near.kind} ({'under or over it' if beside else 'in another column'}, "
            f"{_band(gap, (0.5, 1.5, 4), 'line pitches')} away)")


def _over_nothing(p: Scored, shown: Sequence[Scored], rgb: np.ndarray, origin: tuple[int, int],
                  view: tuple[int, int, int, int], look: dict[str, Any], units: _Units) -> list[str]:
    h, w = p.rect[3] - p.rect[1], p.rect[2] - p.rect[0]
    below = _below_facet(rgb, p, origin, look, units)
    return ([] if below is None else [below]) + [f"height {_lines(h, units)}", f"width {_band(w / units.glyph, (3, 9, 20), 'glyphs')}",
            f"text {_text_facet(p.text)}", f"on {_ground(rgb, p.rect, origin, look)}",
            _edge_facet(p.rect, view, units), _nearest_facet(p.rect, shown, units),
            _column_facet(p.rect, origin, look)]


def _between_facet(rgb: np.ndarray, p: Scored, other: Scored, origin: tuple[int, int],
                   look: dict[str, Any]) -> str | None:
    """What the rows between a piece and the paired piece show, in the
    middle half of the columns they share: runs of their side's fill, of
    the background and of other pixels ("fill>background>fill")."""
    upper, lower = (p, other) if p.rect[1] <= other.rect[1] else (other, p)
    y1, y2 = upper.rect[3] - origin[1], lower.rect[1] - origin[1]
    x1, x2 = max(p.rect[0], other.rect[0]) - origin[0], min(p.rect[2], other.rect[2]) - origin[0]
    if y2 <= y1:
        return None
    if x2 - x1 < 4:
        return "between the pieces: no shared columns"
    x1, x2 = max(0, x1 + (x2 - x1) // 4), min(rgb.shape[1], x2 - (x2 - x1) // 4)
    fill = _colour(look.get("own_fill" if p.side == "right" else "received_fill"))
    background = _colour(look.get("background"))
    tolerance = max(6.0, 6.0 * float(look.get("noise") or 0.0))
    runs: list[str] = []
    for row in range(max(0, y1), min(rgb.shape[0], y2)):
        name = _row_class(rgb[row, x1:x2].astype(float), fill, background, tolerance)
        if not runs or runs[-1] != name:
            runs.append(name)
    return "between the pieces: " + (">".join(runs[:4]) if runs else "nothing")


def _ends_between_facet(rgb: np.ndarray, p: Scored, other: Scored, truth: Scored, origin: tuple[int, int],
                        look: dict[str, Any], units: _Units) -> str | None:
    """What the rows between a piece and the paired piece show just inside
    the truth's left and right ends (a quarter glyph in): runs of "fill"
    where both ends show their side's fill (one bubble frames the rows),
    else "open"."""
    upper, lower = (p, other) if p.rect[1] <= other.rect[1] else (other, p)
    y1, y2 = upper.rect[3] - origin[1], lower.rect[1] - origin[1]
    inset = max(1, round(units.glyph / 4))
    left, right = truth.rect[0] - origin[0] + inset, truth.rect[2] - origin[0] - 1 - inset
    if y2 <= y1 or not 0 <= left < right < rgb.shape[1]:
        return None
    fill = _colour(look.get("own_fill" if p.side == "right" else "received_fill"))
    if fill is None:
        return None
    tolerance = max(6.0, 6.0 * float(look.get("noise") or 0.0))
    runs: list[str] = []
    for row in range(max(0, y1), min(rgb.shape[0], y2)):
        ends = rgb[row, [left, right]].astype(float)
        name = "fill" if (np.abs(ends - fill).sum(axis=1) <= tolerance).all() else "open"
        if not runs or runs[-1] != name:
            runs.append(name)
    return "the truth's ends between the pieces: " + (">".join(runs[:4]) if runs else "nothing")


def _quoted_text_facet(truth: Scored, piece: str, other: Scored | None) -> str | None:
    """Which piece reads a quote reply's quoted text."""
    if "的消息" not in truth.text:
        return None
    quoted = normalise_text(truth.text.split("的消息", 1)[1].lstrip(" :："))
    if not quoted:
        return None
    places = [name for name, text in (("the piece", piece), ("the paired piece", normalise_text(other.text) if other else ""))
              if quoted[:4] in text]
    return "the quoted text read in: " + (" and ".join(places) if places else "neither")


def _piece_text_facet(piece: str, whole: str) -> str:
    if not piece:
        return "text: none"
    if piece == whole:
        return "text: the truth's whole"
    if whole.startswith(piece):
        return "text: the truth's start"
    if whole.endswith(piece):
        return "text: the truth's end"
    return "text: a part of the truth's" if piece in whole else "text: other"


def _truth_form_facet(truth: Scored, piece: str) -> str:
    form = "a quote" if "引用" in truth.text and "的消息" in truth.text else "plain"
    colon = ", the piece ends in a colon" if piece.endswith((":", "：")) else ""
    return f"truth's form: {form}{colon}"


def _others_over_truth(truth: Scored, pieces: Sequence[Scored], predicted: Sequence[Scored]) -> str:
    """The kinds of the items besides the pieces that lie over the truth
    (what took the rest of a quote reply: a sender row, a message, none)."""
    kinds = sorted({q.kind for q in predicted
                    if not any(q is piece for piece in pieces) and overlap(q.rect, truth.rect) > 0})
    return "also over the truth: " + (", ".join(kinds) if kinds else "none")


def _second_piece(p: Scored, truth: Scored, other: Scored | None, units: _Units,
                  between: str | None = None, more: Sequence[str] = ()) -> list[str]:
    facets = [f"truth {_lines(truth.rect[3] - truth.rect[1], units)}",
              f"piece {_lines(p.rect[3] - p.rect[1], units)}", *more]
    if between is not None:
        facets.append(between)
    if other is None:
        facets.append("the truth paired with none")
    else:
        facets.append(f"paired piece {_lines(other.rect[3] - other.rect[1], units)}")
        if min(p.rect[3], other.rect[3]) > max(p.rect[1], other.rect[1]):
            facets.append("beside the paired piece" if _vertical_gap(p.rect, other.rect) == 0 and
                          (p.rect[2] <= other.rect[0] or other.rect[2] <= p.rect[0]) else "over the paired piece")
        else:
            where = "above" if p.rect[3] <= other.rect[1] else "below"
            facets.append(f"{where} the paired piece, "
                          f"{_band(_vertical_gap(p.rect, other.rect) / units.pitch, (0.25, 0.75, 1.5), 'line pitches')} apart")
    piece, whole = normalise_text(p.text), normalise_text(truth.text)
    facets.append(_piece_text_facet(piece, whole))
    facets.append(_truth_form_facet(truth, piece))
    quoted = _quoted_text_facet(truth, piece, other)
    if quoted is not None:
        facets.append(quoted)
    facets.append(f"text {_text_facet(p.text)}")
    return facets


def _added_by_facet(p: Scored, steps: Sequence[tuple[str, Sequence[dict[str, Any]]]]) -> str | None:
    """The traced step from which on an item of the extra's kind lay at its
    place (over half of the smaller of the two) at every step to the end."""
    if not steps:
        return None
    first = None
    for index in range(len(steps) - 1, -1, -1):
        items = steps[index][1]
        if not any(it.get("kind") == p.kind and overlap(p.rect, tuple(it["rect"])) > ADDED_OVERLAP for it in items):
            break
        first = index
    return "added by " + ("no traced step" if first is None else steps[first][0])


def extra_fates(predicted: Sequence[Scored], truth: Sequence[Scored], unscored: Sequence[Scored],
                view: tuple[int, int, int, int], where: Callable[..., str], image: Any,
                origin: tuple[int, int], look: dict[str, Any],
                steps: Sequence[tuple[str, Sequence[dict[str, Any]]]] = ()) -> Counter:
    """The facets of a scene's extras over nothing and second pieces, keyed
    by their fate lines as `item_fates` names them (`where` tells where in
    the view an extra over nothing stands; `steps`, each traced step's name
    and items, tells which step added it)."""
    shown = [*truth, *unscored]
    units = _Units(look)
    out: Counter = Counter()
    rgb = None
    for kind in sorted({p.kind for p in predicted}):
        preds = [p for p in predicted if p.kind == kind]
        truths = [t for t in truth if t.kind == kind]
        pairs = pair_items(preds, truths)
        paired_p = {i for i, _ in pairs}
        piece_of = {j: preds[i] for i, j in pairs}
        for i, p in enumerate(preds):
            if i in paired_p:
                continue
            under = max(range(len(shown)), key=lambda k: overlap(p.rect, shown[k].rect), default=None)
            if under is not None and overlap(p.rect, shown[under].rect) <= 0:
                under = None
            if under is None:
                rgb = np.asarray(image.convert("RGB")) if rgb is None else rgb
                label = f"extra {kind}: over nothing{where(p.rect, view)}"
                facets = _over_nothing(p, shown, rgb, origin, view, look, units)
                added = _added_by_facet(p, steps)
                facets += [] if added is None else [added]
            elif shown[under].kind == kind:
                label = f"extra {kind}: a second piece of a {kind}"
                j = next((j for j, t in enumerate(truths) if t is shown[under]), None)
                other = piece_of.get(j)
                rgb = np.asarray(image.convert("RGB")) if rgb is None else rgb
                between = None if other is None else _between_facet(rgb, p, other, origin, look)
                ends = None if other is None else _ends_between_facet(rgb, p, other, shown[under], origin, look, units)
                more = (f"piece on {_ground(rgb, p.rect, origin, look)}",
                        _others_over_truth(shown[under], (p, *([other] if other else [])), predicted),
                        *([ends] if ends else []))
                facets = _second_piece(p, shown[under], other, units, between, more)
            else:
                continue
            for facet in facets:
                out[f"{label}{DETAIL_MARK}{facet}"] += 1
    return out


def is_detail(fate: str) -> bool:
    return DETAIL_MARK in fate


def detail_lines(fates: Counter) -> list[str]:
    """The facets, grouped under the fate line each details."""
    groups: dict[str, list[tuple[str, int]]] = {}
    for fate, count in fates.items():
        if is_detail(fate):
            label, facet = fate.split(DETAIL_MARK, 1)
            groups.setdefault(label, []).append((facet, count))
    if not groups:
        return []
    lines = [" the extras over nothing and the second pieces, in detail:"]
    for label in sorted(groups):
        lines.append(f"  {label}:")
        lines.extend(f"    {count:4d}  {facet}" for facet, count in sorted(groups[label], key=lambda kv: (kv[0])))
    return lines
