"""Totals that tell how the texts and kinds of text items went wrong.

For every pair (item, truth item) of a text kind (messages, voices, notices)
whose normalised texts differ, one count says how the read text differs from
the truth (a glyph lost or added at the start or end, a line lost or added,
punctuation or emoji only, Latin or digit glyphs confused, CJK glyphs
misread) and how many lines the truth holds; for every truth message read as
a transfer, a media block, a picture or a voice, and every extra item of
those kinds over a message, one count says what the message held (an amount,
a file card, a file-like name, a URL, emoji or punctuation only, digits,
plain text), its fill and its lines; for a message read as a picture also
its bubble's height against its line and how the picture's rect stands on
the bubble; for a message whose last (or first) line went missing, that
line's length, whether the engine read it at all and which item took it.
All are counts over a set, never a scene's own line, so the check and blind
sets show them too.
"""
from __future__ import annotations

import difflib
import re
import unicodedata
from collections import Counter
from typing import Sequence

from .model import RenderedScene, Truth
from .scoring import Scored, normalise_text, overlap, pair_items, scored_text, texts_agree

TEXT_KINDS = ("message", "voice", "system")
CARD_KINDS = ("transfer", "media", "image", "voice", "video")   # kinds a message is read as
SHORT_RUN = 2          # glyphs: a difference of at most this many is "a glyph", more "text"
LINE_SHARE = 0.6       # a lost or added run at least this share of a line's length is a line

LOST_LINE_GLYPHS = (2, 8)                 # a lost line of at most 2 glyphs is "1-2 glyphs", past 8 "9+"
BUBBLE_PER_LINE = (2.5, 4.0)             # a bubble's height per its line's ink height: low, usual, tall
EDGE_MATCH = 0.8                         # a picture and a bubble overlapping this much of either stand on one rect
ROW_ON_LINE = 0.5                        # of a line's drawn box an engine row covers to have read it

_AMOUNT = re.compile(r"[¥￥$]\s*\d|\d+\.\d{2}\b|\d\s*元")
_FILE_NAME = re.compile(r"\.[A-Za-z0-9]{2,5}\b")
_URL = re.compile(r"https?://|www\.|\.(com|cn|net|org)\b", re.IGNORECASE)


def _is_mark(ch: str) -> bool:
    """Punctuation, a symbol or an emoji."""
    return unicodedata.category(ch)[0] in "PS" or ord(ch) >= 0x1F000


def _is_latin(ch: str) -> bool:
    return ch.isascii() and ch.isalnum()


def _glyph_class(chars: str) -> str:
    if all(_is_mark(c) for c in chars):
        return "punctuation or emoji"
    if all(_is_latin(c) for c in chars):
        return "Latin or digit"
    return "CJK"


def _truth_lines(truth: Truth, rendered: RenderedScene | None) -> list[str]:
    lines = truth.extras.get("lines") if isinstance(truth.extras, dict) else None
    if lines:
        return [normalise_text(t) for t in lines]
    if rendered is None:
        return [normalise_text(truth.text)]
    x1, y1, x2, y2 = truth.local_rect(rendered.origin)
    inside = [tb for tb in rendered.text_boxes
              if x1 <= (tb.rect[0] + tb.rect[2]) / 2 < x2 and y1 <= (tb.rect[1] + tb.rect[3]) / 2 < y2]
    inside.sort(key=lambda tb: (tb.rect[1], tb.rect[0]))
    return [normalise_text(tb.text) for tb in inside] or [normalise_text(truth.text)]


def _line_count(lines: Sequence[str]) -> str:
    n = len(lines)
    return "1 line" if n == 1 else f"{n} lines" if n <= 3 else "4+ lines"


def _run_kind(run: str, lines: Sequence[str]) -> str:
    """"a glyph", "text" or "a line" for a run lost or added."""
    if len(run) <= SHORT_RUN:
        return "a glyph"
    longest = max((len(l) for l in lines), default=0)
    return "a line" if longest and len(run) >= LINE_SHARE * longest else "text"


def _line_lost(read: str, lines: Sequence[str]) -> str | None:
    """Which line ("first", "last", "middle") the read text lacks whole, if one."""
    for k, line in enumerate(lines):
        if line and len(lines) > 1 and "".join(lines[:k] + lines[k + 1:]) == read:
            return "first" if k == 0 else "last" if k == len(lines) - 1 else "middle"
    return None


def how_text_differs(read: str, truth: str, lines: Sequence[str] = ()) -> str:
    """How the read text `read` differs from `truth` (both normalised)."""
    lines = list(lines) or [truth]
    if not read:
        return "read empty"
    lost = _line_lost(read, lines)
    if lost:
        return f"{lost} line lost"
    ops = [op for op in difflib.SequenceMatcher(None, read, truth, autojunk=False).get_opcodes() if op[0] != "equal"]
    if len(ops) == 1:
        tag, i1, i2, j1, j2 = ops[0]
        at = "start" if j1 == 0 and i1 == 0 else "end" if j2 == len(truth) and i2 == len(read) else "middle"
        if tag == "insert":        # the truth has glyphs the read text lacks
            run = truth[j1:j2]
            return f"{_run_kind(run, lines)} lost at the {at} ({_glyph_class(run)})"
        if tag == "delete":        # the read text has glyphs the truth lacks
            run = read[i1:i2]
            return f"{_run_kind(run, lines)} added at the {at} ({_glyph_class(run)})"
    changed = "".join(read[i1:i2] + truth[j1:j2] for _t, i1, i2, j1, j2 in ops)
    cls = _glyph_class(changed) if changed else "CJK"
    if len(ops) == 1:
        return f"{cls} glyphs misread"
    return f"{len(ops) if len(ops) <= 3 else '4+'} differences, {cls}"


def _content(truth: Truth) -> str:
    """What a message held, as a kind of text."""
    extras = truth.extras if isinstance(truth.extras, dict) else {}
    text = normalise_text(truth.text)
    if "file_name" in extras:
        return "a file card"
    if "quote" in extras:
        return "a quote reply"
    if _AMOUNT.search(text):
        return "an amount"
    if _URL.search(text):
        return "a URL"
    if _FILE_NAME.search(text):
        return "a file-like name"
    if text and all(_is_mark(c) for c in text):
        return "emoji or punctuation only"
    if text and all(c.isdigit() or _is_mark(c) for c in text):
        return "digits"
    return "plain text"


def _fill(truth: Truth) -> str:
    return "own fill" if truth.side == "right" else "received fill"


def _describe_message(truth: Truth, rendered: RenderedScene | None) -> str:
    return f"{_content(truth)}, {_fill(truth)}, {_line_count(_truth_lines(truth, rendered))}"


def _line_boxes(truth: Truth, rendered: RenderedScene | None) -> list[tuple[int, int, int, int]]:
    """The drawn boxes of the message's lines (local pixels), top down."""
    if rendered is None:
        return []
    x1, y1, x2, y2 = truth.local_rect(rendered.origin)
    inside = [tb.rect for tb in rendered.text_boxes
              if x1 <= (tb.rect[0] + tb.rect[2]) / 2 < x2 and y1 <= (tb.rect[1] + tb.rect[3]) / 2 < y2]
    return sorted(inside, key=lambda r: (r[1], r[0]))


def _band(value: float, bounds: tuple[float, float], unit: str) -> str:
    low, high = bounds
    return f"under {low:g}{unit}" if value < low else f"{low:g}-{high:g}{unit}" if value < high else f"{high:g}+{unit}"


def _bubble_against_line(truth: Truth, rendered: RenderedScene | None) -> str:
    """The bubble's height in heights of its one line's ink."""
    boxes = _line_boxes(truth, rendered)
    if not boxes:
        return "its line not drawn"
    ink = max(1, max(b[3] for b in boxes) - min(b[1] for b in boxes)) / len(boxes)
    return f"bubble {_band((truth.rect[3] - truth.rect[1]) / ink, BUBBLE_PER_LINE, ' lines')} of its ink tall"


def _edge_found(picture: tuple[int, int, int, int], bubble: tuple[int, int, int, int]) -> str:
    """How the picture's rect (screen pixels) stands on the bubble's."""
    w = min(picture[2], bubble[2]) - max(picture[0], bubble[0])
    h = min(picture[3], bubble[3]) - max(picture[1], bubble[1])
    if w <= 0 or h <= 0:
        return "beside the bubble"
    shared = w * h
    area = lambda r: max(1, (r[2] - r[0]) * (r[3] - r[1]))  # noqa: E731
    if shared >= EDGE_MATCH * area(picture) and shared >= EDGE_MATCH * area(bubble):
        return "on the bubble's edges"
    if shared >= EDGE_MATCH * area(picture):
        return "inside the bubble"
    return "reaching past the bubble"


def _describe_as_picture(truth: Truth, picture: tuple[int, int, int, int], rendered: RenderedScene | None) -> str:
    return f"{_describe_message(truth, rendered)}, {_bubble_against_line(truth, rendered)}, " \
           f"{_edge_found(picture, truth.rect)}"


def _row_rect(row) -> tuple[int, int, int, int]:
    xs = [p[0] for p in row[0]]
    ys = [p[1] for p in row[0]]
    return (int(min(xs)), int(min(ys)), int(max(xs)), int(max(ys)))


def _covered(line: tuple[int, int, int, int], row: tuple[int, int, int, int]) -> float:
    w = min(line[2], row[2]) - max(line[0], row[0])
    h = min(line[3], row[3]) - max(line[1], row[1])
    return 0.0 if w <= 0 or h <= 0 else w * h / max(1, (line[2] - line[0]) * (line[3] - line[1]))


def _lost_line_fate(truth: Truth, which: str, lines: Sequence[str], predicted: Sequence[Scored], own: int,
                    rendered: RenderedScene | None, rows: Sequence | None) -> str:
    """Of the message's lost first or last line: its length, whether the
    engine read it and which item (other than the message's own, `own`)
    took it."""
    line = lines[0] if which == "first" else lines[-1]
    glyphs = len(line)
    length = "1-2 glyphs" if glyphs <= LOST_LINE_GLYPHS[0] else \
        f"3-{LOST_LINE_GLYPHS[1]} glyphs" if glyphs <= LOST_LINE_GLYPHS[1] else f"{LOST_LINE_GLYPHS[1] + 1}+ glyphs"
    boxes = _line_boxes(truth, rendered)
    if rows is None or rendered is None or len(boxes) != len(lines):
        return f"the line {length}"
    box = boxes[0] if which == "first" else boxes[-1]
    read = [r for r in rows if _covered(box, _row_rect(r)) >= ROW_ON_LINE]
    if not read:
        return f"the line {length}, not read by the engine"
    ox, oy = rendered.origin
    x1, y1, x2, y2 = box
    screen = (x1 + ox, y1 + oy, x2 + ox, y2 + oy)
    others = [i for i in range(len(predicted)) if i != own and overlap(screen, predicted[i].rect) > 0]
    if not others:
        return f"the line {length}, read by the engine, in no item"
    taker = max(others, key=lambda i: overlap(screen, predicted[i].rect))
    return f"the line {length}, read by the engine, in another {predicted[taker].kind}"


def engtext_fates(predicted: Sequence[Scored], truth: Sequence[Truth],
                  rendered: RenderedScene | None = None, rows: Sequence | None = None) -> Counter:
    """The counts of how texts differ and what the messages read as another
    kind (or lying under an extra item of such a kind) held; `rows`, the
    engine's rows the analysis read (local pixels), tell whether a lost line
    was read at all."""
    fates: Counter = Counter()
    shown = [t for t in truth if t.kind != "sender"]
    scored = [Scored(t.kind, t.side, t.sender, scored_text(t.kind, t.text), tuple(t.rect)) for t in shown]
    paired_truth: set[int] = set()
    for kind in sorted({t.kind for t in scored} | {p.kind for p in predicted}):
        preds = [(i, p) for i, p in enumerate(predicted) if p.kind == kind]
        truths = [(j, t) for j, t in enumerate(scored) if t.kind == kind]
        pairs = pair_items([p for _, p in preds], [t for _, t in truths])
        for a, b in pairs:
            pred, j = preds[a][1], truths[b][0]
            paired_truth.add(j)
            if kind not in TEXT_KINDS:
                continue
            read, want = normalise_text(pred.text), normalise_text(scored[j].text)
            if read == want:
                continue
            lines = _truth_lines(shown[j], rendered) if kind != "voice" else [want]
            grade = "inexact text" if texts_agree(pred.text, scored[j].text) else "wrong text"
            how = how_text_differs(read, want, lines)
            fates[f"{kind} {grade}: {how}, {_line_count(lines)}"] += 1
            lost = _lost_which(how, read, want, lines) if kind == "message" and rendered is not None else None
            if lost:
                fate = _lost_line_fate(shown[j], lost, lines, predicted, preds[a][0], rendered, rows)
                fates[f"{kind} {grade}: {lost} line lost, {fate}"] += 1
        paired_preds = {preds[a][0] for a, _ in pairs}
        if kind in CARD_KINDS:
            for i, p in preds:
                if i in paired_preds:
                    continue
                under = max(range(len(scored)), key=lambda j: overlap(p.rect, scored[j].rect), default=None)
                if under is not None and overlap(p.rect, scored[under].rect) > 0 and scored[under].kind == "message":
                    fates[f"extra {kind} over a message: {_describe_message(shown[under], rendered)}"] += 1
                    if kind == "image":
                        told = _describe_as_picture(shown[under], p.rect, rendered)
                        fates[f"extra image over a message: {told}"] += 1
    for j, t in enumerate(scored):
        if t.kind != "message" or j in paired_truth:
            continue
        over = max(range(len(predicted)), key=lambda i: overlap(t.rect, predicted[i].rect), default=None)
        if over is not None and overlap(t.rect, predicted[over].rect) > 0 and predicted[over].kind in CARD_KINDS:
            fates[f"message read as {predicted[over].kind}: {_describe_message(shown[j], rendered)}"] += 1
            if predicted[over].kind == "image":
                fates[f"message read as image: {_describe_as_picture(shown[j], predicted[over].rect, rendered)}"] += 1
    return fates


def _lost_which(how: str, read: str, want: str, lines: Sequence[str]) -> str | None:
    """"first" or "last" where the read text lacks that line of the truth's
    whole, or the end of the last line ("a line lost at the end")."""
    if how.startswith(("first line lost", "last line lost")):
        return how.split()[0]
    if how.startswith("a line lost at the end") and len(lines) > 1 and want.startswith(read):
        return "last"
    return None
