"""What a tree made of the received items whose sender it read wrong, as
counts a set can show by its totals (see `set_scoring`).

Each paired received item with the wrong sender is described by what was
read against the truth's nickname (nothing; the sender of an item above or
below it carried over; another member's; a part of the nickname, its head
or its tail lost; the nickname with more text glued on; a misreading), by
whether any OCR row lies over the nickname row the truth shows above it
(or whether none is shown: the row lies above the view, or the item
continues its sender's run), and by the nickname's length and script.
Each extra message over a nickname row says whether its text is that
row's nickname or the nickname with the line under it glued on.
"""
from __future__ import annotations

import difflib
import re
from collections import Counter
from typing import Any, Sequence

from .scoring import Scored, most_overlapping, normalise_text, overlap, pair_items, unpaired_predictions

RECEIVED_KINDS = ("message", "voice", "image", "video")
MISREAD_RATIO = 0.6          # a read sender this close to the nickname is a misreading of it
LENGTH_BANDS = ((1, 2), (3, 6), (7, 12), (13, 99))
_CJK = re.compile(r"[\u3400-\u9fff\uf900-\ufaff]")
_LATIN = re.compile(r"[A-Za-z]")
_DIGIT = re.compile(r"[0-9]")
TITLE = " where the wrong senders went:"


def _script(name: str) -> str:
    kinds = [label for label, pattern in (("cjk", _CJK), ("latin", _LATIN), ("digits", _DIGIT))
             if pattern.search(name)]
    return "+".join(kinds) if kinds else "other"


def _length(name: str) -> str:
    n = len(normalise_text(name))
    for lo, hi in LENGTH_BANDS:
        if lo <= n <= hi:
            return f"{lo}-{hi} chars"
    return f"{n} chars"


def _neighbour_senders(truth: Sequence[Scored], item: Scored) -> tuple[str, str]:
    """The nearest other sender above and below `item` among the received items."""
    received = sorted((t for t in truth if t.side == "left" and t.sender), key=lambda t: t.rect[1])
    want = normalise_text(item.sender)
    above = [t for t in received if t.rect[1] < item.rect[1] and normalise_text(t.sender) != want]
    below = [t for t in received if t.rect[1] > item.rect[1] and normalise_text(t.sender) != want]
    return (above[-1].sender if above else "", below[0].sender if below else "")


def _read_class(got: str, item: Scored, truth: Sequence[Scored]) -> str:
    g, want = normalise_text(got), normalise_text(item.sender)
    if not g:
        return "read as no sender"
    above, below = _neighbour_senders(truth, item)
    if above and g == normalise_text(above):
        return "the sender above carried over"
    if below and g == normalise_text(below):
        return "the sender below taken"
    if not want:
        return "a sender read where none is shown"
    members = {normalise_text(t.sender) for t in truth if t.sender} - {want}
    if g in members:
        return "another member's"
    if g in want:
        if want.startswith(g):
            return "a part of the nickname, its tail lost"
        if want.endswith(g):
            return "a part of the nickname, its head lost"
        return "a part of the nickname"
    if want in g:
        return "the nickname with more glued on"
    if difflib.SequenceMatcher(None, g, want).ratio() >= MISREAD_RATIO:
        return "the nickname misread"
    return "other text"


def _row_rects(rows: Sequence[Any] | None, origin: tuple[int, int]) -> list[tuple[tuple[int, int, int, int], str]]:
    """The OCR rows as (screen rect, text)."""
    ox, oy = origin
    out = []
    for row in rows or ():
        quad, text = row[0], str(row[1])
        xs = [float(p[0]) for p in quad]
        ys = [float(p[1]) for p in quad]
        out.append(((int(min(xs)) + ox, int(min(ys)) + oy, int(max(xs)) + ox, int(max(ys)) + oy), text))
    return out


def _nickname_row(item: Scored, unscored: Sequence[Scored]) -> Scored | None:
    """The truth's nickname row right above `item` with its sender, if one is shown."""
    rows = [u for u in unscored if u.kind == "sender" and u.rect[3] <= item.rect[1] + 2
            and normalise_text(u.text) == normalise_text(item.sender)]
    return max(rows, key=lambda u: u.rect[3], default=None)


def _engine_reading(row: Scored, rows: list[tuple[tuple[int, int, int, int], str]]) -> str:
    """The OCR rows over the nickname row `row`, left to right, as one text."""
    over = sorted((rect[0], text) for rect, text in rows if overlap(rect, row.rect) > 0.3)
    return "".join(text for _x, text in over)


def _difference(read: str, want: str) -> str:
    """How `read` differs from `want`: characters swapped, dropped or added, and where."""
    a, b = normalise_text(read), normalise_text(want)
    ops = [op for op in difflib.SequenceMatcher(None, b, a, autojunk=False).get_opcodes() if op[0] != "equal"]
    if not ops:
        return "same"
    names = {"replace": "swapped", "delete": "dropped", "insert": "added"}
    counts = Counter()
    chars = set()
    for tag, i1, i2, j1, j2 in ops:
        counts[names[tag]] += max(i2 - i1, j2 - j1)
        chars.update(_char_class(c) for c in b[i1:i2] + a[j1:j2])
    start, end = ops[0][1], ops[-1][2]
    where = "at the head" if end <= 1 else "at the tail" if start >= len(b) - 1 else "inside"
    return (", ".join(f"{n} {k}" for k, n in sorted(counts.items())) + f" {where}, "
            + "+".join(sorted(chars)))


def _char_class(c: str) -> str:
    return _script(c) if _script(c) != "other" else f"punctuation {c!r}"


def _row_taken(row: Scored, predicted: Sequence[Scored], hidden: Sequence[tuple[int, int, int, int]] | None) -> str:
    """How the tree took the nickname row: kept as a row of its own, in an
    item it shows (which kind), or dropped."""
    if hidden is None:
        return ""
    if any(overlap(rect, row.rect) > 0.5 for rect in hidden):
        return "; kept as a nickname row"
    at = most_overlapping(row.rect, predicted)
    return f"; in a {predicted[at].kind} item" if at is not None else "; dropped"


def _between(row: Scored, item: Scored, shown: Sequence[Scored]) -> str:
    kinds = sorted({s.kind for s in shown if s.rect[1] >= row.rect[3] - 2 and s.rect[3] <= item.rect[1] + 2
                    and s is not item})
    return f", {'+'.join(kinds)} between" if kinds else ""


def _row_read(item: Scored, unscored: Sequence[Scored], rows: list[tuple[tuple[int, int, int, int], str]],
              shown: Sequence[Scored], got: str, predicted: Sequence[Scored] = (),
              hidden: Sequence[tuple[int, int, int, int]] | None = None) -> str:
    row = _nickname_row(item, unscored)
    if row is None:
        return "no nickname row shown over it"
    gap = _between(row, item, shown)
    taken = _row_taken(row, predicted, hidden)
    reading = _engine_reading(row, rows)
    if not reading:
        return "no OCR row over its nickname row" + gap + taken
    want = normalise_text(row.text)
    if normalise_text(reading) == want:
        return "its nickname row read right" + gap + taken
    kept = ("the engine's reading kept" if normalise_text(got) == normalise_text(reading)
            else f"read anew as ({_difference(got, want)})" if got else "read anew as nothing")
    form = "a row with a suffix" if "@" in row.text else "a bare nickname"
    return (f"its nickname row read otherwise ({_difference(reading, want)}; {kept}; {form})" + gap + taken)


def sender_miss_fates(predicted: Sequence[Scored], truth: Sequence[Scored], unscored: Sequence[Scored],
                      rows: Sequence[Any] | None, origin: tuple[int, int], tree: str = "pseudo",
                      hidden: Sequence[tuple[int, int, int, int]] | None = None) -> Counter:
    """Counts of the received items that `predicted` pairs with the wrong
    sender, and of the extra messages over a nickname row, by their
    descriptors; with the rects of the nickname rows the tree keeps apart
    (`hidden`), also how the tree took the nickname row over each."""
    fates: Counter = Counter()
    rects = _row_rects(rows, origin)
    for kind in RECEIVED_KINDS:
        preds = [p for p in predicted if p.kind == kind]
        truths = [t for t in truth if t.kind == kind]
        for i, j in pair_items(preds, truths):
            t = truths[j]
            if t.side != "left" or normalise_text(preds[i].sender) == normalise_text(t.sender):
                continue
            fates[f"{tree} {kind}: {_read_class(preds[i].sender, t, truth)}; "
                  f"{_row_read(t, unscored, rects, truth, preds[i].sender, predicted, hidden)}; {_length(t.sender)} {_script(t.sender)}"] += 1
    if tree == "pseudo":
        fates.update(_extras_over_nicknames(predicted, truth, unscored))
    return fates


def _extras_over_nicknames(predicted: Sequence[Scored], truth: Sequence[Scored],
                           unscored: Sequence[Scored]) -> Counter:
    fates: Counter = Counter()
    shown = [*truth, *unscored]
    for p in unpaired_predictions(predicted, truth, "message"):
        at = most_overlapping(p.rect, shown)
        if at is None or shown[at].kind != "sender":
            continue
        under = shown[at]
        text, name = normalise_text(p.text), normalise_text(under.text)
        how = ("its nickname" if text == name else "the nickname with more glued on" if name and name in text
               else "a part of the nickname" if text and text in name else "other text")
        fates[f"extra message over a nickname row: reads {how}; {_length(under.text)} {_script(under.text)}"] += 1
    return fates


def format_sender_fates(fates: Counter) -> list[str]:
    return [TITLE] + [f"  {count:4d}  {fate}" for fate, count in sorted(fates.items(), key=lambda kv: (-kv[1], kv[0]))]
