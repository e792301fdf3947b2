"""Scores a pseudo control tree against a rendered scene's ground truth.

    python3 tests/scenes/scoring.py [--scene NAME ...]

The items the tree text shows (meta["items"] less the sender rows that the
message list hides) are paired with the scene's truth items of the same kind
by screen position; a pair is correct when its side, sender and text agree.
Per kind: precision = correct pairs / items the tree has of that kind,
recall = correct pairs / truth items of that kind.  Nickname rows are not
scored: the tree carries them as the Sender of the messages below.  A voice
item's completion mark "√转换完成" is a status the analyser writes into
every voice name, drawn or not: voice texts are compared without it.

Tests and `bench/bench_tree_scores.py` share this module.
"""
from __future__ import annotations

import argparse
import difflib
import re
import sys
import unicodedata
from dataclasses import dataclass, field
from pathlib import Path
from typing import Any, Iterable, Sequence

if __package__ in (None, ""):  # run as a script: make `scenes` importable
    sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
    sys.path.insert(0, str(Path(__file__).resolve().parent.parent.parent))
    __package__ = "scenes"

from .library import LIBRARY, demo_scene, library_scene  # noqa: E402
from .model import RenderedScene, Scene, Truth  # noqa: E402
from .render import render  # noqa: E402

TEXT_MATCH_RATIO = 0.85   # normalised texts at least this similar count as equal
PERFECT_ROW_PAD = 2       # px a reader's line box reaches beyond the ink
UNSCORED_KINDS = ("sender",)

# Scenes that together show every item kind: texts, quote replies, pictures,
# videos, voice (with and without a transcript), files, times, notices, short
# replies, group senders (enterprise and external nicknames), avatars beside
# messages, the session list with badges, mute and pinned rows, items cut
# at the view's edges, and quote replies of one word.
SCORING_SCENES = ("one_to_one", "group", "media", "short_replies", "wecom", "demo", "session_list", "avatars",
                  "media_pairs", "voice_transcripts", "sessions_100", "sessions_125", "sessions_150", "cut_edges",
                  "short_quotes")

_BLANKS = re.compile(r"\s+")
_VOICE_DONE_MARK = re.compile(r"[√✓]\s*转换完成")


def scoring_scene(name: str) -> Scene:
    return demo_scene() if name == "demo" else library_scene(name)


def normalise_text(text: str | None) -> str:
    """Compatibility form without any white space: what a reader compares."""
    return _BLANKS.sub("", unicodedata.normalize("NFKC", text or ""))


def texts_agree(a: str | None, b: str | None) -> bool:
    na, nb = normalise_text(a), normalise_text(b)
    if na == nb:
        return True
    if not na or not nb:
        return False
    return difflib.SequenceMatcher(None, na, nb).ratio() >= TEXT_MATCH_RATIO


@dataclass(frozen=True)
class Scored:
    """One item as the scorer reads it."""

    kind: str
    side: str
    sender: str
    text: str
    rect: tuple[int, int, int, int]


def scored_text(kind: str, text: str) -> str:
    """The text the scorer compares: a voice text without its completion mark."""
    return _VOICE_DONE_MARK.sub(" ", text) if kind == "voice" else text


def scored_truth(truth: Iterable[Truth]) -> list[Scored]:
    return [Scored(t.kind, t.side, t.sender, scored_text(t.kind, t.text), tuple(t.rect))
            for t in truth if t.kind not in UNSCORED_KINDS]


def unscored_truth(truth: Iterable[Truth]) -> list[Scored]:
    """The rows the truth shows but the scores leave out (nickname rows)."""
    return [Scored(t.kind, t.side, t.sender, t.text, tuple(t.rect)) for t in truth if t.kind in UNSCORED_KINDS]


def _item_text(item: Any) -> str:
    extras = item.extras if isinstance(item.extras, dict) else {}
    if item.kind == "session":
        return str(extras.get("title", item.name))
    return scored_text(item.kind, item.name)


# The flat tree names a file message's kind "file"; the analyser and the
# truth call it a message.
_SCORED_KINDS = {"file": "message"}


def scored_items(items: Sequence[Any], mode: str) -> list[Scored]:
    """The items the tree text shows, in the scorer's terms."""
    from kestrix import chatlens

    out = []
    for it in items:
        if mode == "message" and chatlens._should_hide_sender_row(it):
            continue
        extras = it.extras if isinstance(it.extras, dict) else {}
        sender = "" if it.kind == "sender" else str(extras.get("sender") or "")
        kind = _SCORED_KINDS.get(it.kind, it.kind)
        out.append(Scored(kind, it.side or "", sender, _item_text(it), tuple(it.rect)))
    return out


def hidden_rows(items: Sequence[Any], mode: str) -> list[tuple[int, int, int, int]]:
    """The rects of the items the tree text does not show (nickname rows)."""
    from kestrix import chatlens

    return [tuple(it.rect) for it in items if mode == "message" and chatlens._should_hide_sender_row(it)]


def overlap(a: tuple[int, int, int, int], b: tuple[int, int, int, int]) -> float:
    """Intersection over the smaller of the two areas (0 when apart)."""
    w = min(a[2], b[2]) - max(a[0], b[0])
    h = min(a[3], b[3]) - max(a[1], b[1])
    if w <= 0 or h <= 0:
        return 0.0
    smaller = min((a[2] - a[0]) * (a[3] - a[1]), (b[2] - b[0]) * (b[3] - b[1]))
    return w * h / max(1, smaller)


def most_overlapping(rect: tuple[int, int, int, int], others: Sequence[Scored]) -> int | None:
    """The index of the item of `others` that overlaps `rect` most, or None
    when none overlaps it."""
    best = max(range(len(others)), key=lambda i: overlap(rect, others[i].rect), default=None)
    return None if best is None or overlap(rect, others[best].rect) <= 0 else best


def unpaired_predictions(predicted: Sequence[Scored], truth: Sequence[Scored], kind: str) -> list[Scored]:
    """The predicted items of `kind` that pair with no truth item of `kind`."""
    preds = [p for p in predicted if p.kind == kind]
    paired = {i for i, _j in pair_items(preds, [t for t in truth if t.kind == kind])}
    return [p for i, p in enumerate(preds) if i not in paired]


def iou(a: tuple[int, int, int, int], b: tuple[int, int, int, int]) -> float:
    """Intersection over union (0 when apart)."""
    w = min(a[2], b[2]) - max(a[0], b[0])
    h = min(a[3], b[3]) - max(a[1], b[1])
    if w <= 0 or h <= 0:
        return 0.0
    inter = w * h
    return inter / max(1, (a[2] - a[0]) * (a[3] - a[1]) + (b[2] - b[0]) * (b[3] - b[1]) - inter)


def is_correct(pred: Scored, truth: Scored) -> bool:
    return (pred.side == truth.side and normalise_text(pred.sender) == normalise_text(truth.sender)
            and texts_agree(pred.text, truth.text))


@dataclass
class KindScore:
    correct: int = 0
    predicted: int = 0
    expected: int = 0
    misses: list[str] = field(default_factory=list)
    paired: int = 0          # pairs made (items overlapping a truth item of their kind)
    text_exact: int = 0      # pairs whose normalised texts are equal
    sender_right: int = 0    # pairs whose sender agrees

    @property
    def precision(self) -> float:
        return self.correct / self.predicted if self.predicted else (1.0 if not self.expected else 0.0)

    @property
    def recall(self) -> float:
        return self.correct / self.expected if self.expected else (1.0 if not self.predicted else 0.0)

    def add(self, other: "KindScore") -> None:
        self.correct += other.correct
        self.predicted += other.predicted
        self.expected += other.expected
        self.misses.extend(other.misses)
        self.paired += other.paired
        self.text_exact += other.text_exact
        self.sender_right += other.sender_right


def pair_items(preds: Sequence[Scored], truths: Sequence[Scored]) -> list[tuple[int, int]]:
    """(prediction index, truth index) pairs by largest overlap, one-to-one."""
    pairs = sorted(((overlap(p.rect, t.rect), i, j) for i, p in enumerate(preds)
                    for j, t in enumerate(truths)), reverse=True)
    used_p: set[int] = set()
    used_t: set[int] = set()
    out = []
    for ov, i, j in pairs:
        if ov <= 0 or i in used_p or j in used_t:
            continue
        used_p.add(i)
        used_t.add(j)
        out.append((i, j))
    return out


def score_items(predicted: Sequence[Scored], truth: Sequence[Scored]) -> dict[str, KindScore]:
    """Per kind: pairs by largest overlap (one-to-one), then field checks."""
    scores: dict[str, KindScore] = {}
    for kind in sorted({s.kind for s in predicted} | {t.kind for t in truth}):
        preds = [p for p in predicted if p.kind == kind]
        truths = [t for t in truth if t.kind == kind]
        ks = KindScore(predicted=len(preds), expected=len(truths))
        used_t: set[int] = set()
        for i, j in pair_items(preds, truths):
            used_t.add(j)
            ks.paired += 1
            ks.text_exact += normalise_text(preds[i].text) == normalise_text(truths[j].text)
            ks.sender_right += normalise_text(preds[i].sender) == normalise_text(truths[j].sender)
            if is_correct(preds[i], truths[j]):
                ks.correct += 1
            else:
                t, p = truths[j], preds[i]
                ks.misses.append(f"{kind}: {t.side}/{t.sender!r}/{t.text!r} read as "
                                 f"{p.side}/{p.sender!r}/{p.text!r}")
        ks.misses.extend(f"{kind}: missing {truths[j].text!r}" for j in range(len(truths)) if j not in used_t)
        scores[kind] = ks
    return scores


@dataclass
class SceneScore:
    key: str
    mode: str
    expected_mode: str
    kinds: dict[str, KindScore]

    def total(self) -> KindScore:
        t = KindScore()
        for ks in self.kinds.values():
            t.add(ks)
        return t


def expected_mode(scene: RenderedScene) -> str:
    return "session" if any(t.kind in ("session", "sticky") for t in scene.truth) else "message"


def score_tree(scene: RenderedScene, meta: dict[str, Any]) -> SceneScore:
    mode = meta["mode"]
    kinds = score_items(scored_items(meta["items"], mode), scored_truth(scene.truth))
    return SceneScore(scene.key, mode, expected_mode(scene), kinds)


def _share(part: int, whole: int) -> float:
    return part / whole if whole else 1.0


def format_scores(scores: Sequence[SceneScore], *, details: bool = False) -> str:
    lines = []
    overall: dict[str, KindScore] = {}
    for s in scores:
        total = s.total()
        flag = "" if s.mode == s.expected_mode else f"  (mode {s.mode}, expected {s.expected_mode})"
        lines.append(f"{s.key:14s} precision {total.precision:5.2f}  recall {total.recall:5.2f}  "
                     f"({total.correct}/{total.predicted} items, {total.correct}/{total.expected} truth){flag}")
        for kind, ks in s.kinds.items():
            overall.setdefault(kind, KindScore()).add(ks)
            if details:
                lines.append(f"    {kind:9s} precision {ks.precision:5.2f}  recall {ks.recall:5.2f}  "
                             f"({ks.correct}/{ks.predicted}, {ks.correct}/{ks.expected})")
                lines.extend(f"      - {m}" for m in ks.misses)
    lines.append("per kind, all scenes:")
    for kind, ks in sorted(overall.items()):
        lines.append(f"    {kind:9s} precision {ks.precision:5.2f}  recall {ks.recall:5.2f}  "
                     f"({ks.correct}/{ks.predicted} items, {ks.correct}/{ks.expected} truth)")
    grand = KindScore()
    for ks in overall.values():
        grand.add(ks)
    lines.append(f"all kinds:     precision {grand.precision:5.2f}  recall {grand.recall:5.2f}  "
                 f"text exact {_share(grand.text_exact, grand.paired):5.2f}  "
                 f"sender {_share(grand.sender_right, grand.paired):5.2f}  (of {grand.paired} pairs)")
    return "\n".join(lines)


def perfect_rows(scene: RenderedScene) -> list[list[Any]]:
    """The rows a perfect OCR engine would give: every drawn line of text,
    read right, as [quad, text, score] in image pixels."""
    rows = []
    h, w = scene.height, scene.width
    for tb in scene.text_boxes:
        x1, y1, x2, y2 = tb.rect
        x1, y1 = max(0, x1 - PERFECT_ROW_PAD), max(0, y1 - PERFECT_ROW_PAD)
        x2, y2 = min(w, x2 + PERFECT_ROW_PAD), min(h, y2 + PERFECT_ROW_PAD)
        quad = [[float(x1), float(y1)], [float(x2), float(y1)], [float(x2), float(y2)], [float(x1), float(y2)]]
        rows.append([quad, tb.text, 1.0])
    return rows


def analyse_scene(scene: RenderedScene, ocr_result: tuple[Any, Any], engine: Any = None,
                  mode: str = "auto", tree: str = "pseudo") -> tuple[str, dict[str, Any]]:
    """The tree of a rendered scene from the engine's (rows, elapsed): the
    pseudo tree, or with tree="flat" the flat tree built from the rows alone
    (the screenshot serves its image passes)."""
    from kestrix import chatlens

    rows, _elapsed = ocr_result
    if tree == "flat":
        return chatlens.build_ocr_flat_tree(rows, origin=scene.origin, image_size=scene.image.size,
                                            image_obj=scene.image, ocr_engine=engine)
    return chatlens.build_pseudo_tree(scene.image, rows, mode=mode, origin=scene.origin, ocr_engine=engine)


def main(argv: Sequence[str] | None = None) -> int:
    parser = argparse.ArgumentParser(description="Score pseudo trees of rendered scenes against their truth.")
    parser.add_argument("--scene", action="append", choices=(*LIBRARY, "demo"),
                        help="a scene to score (repeatable; default: all scoring scenes)")
    parser.add_argument("--details", action="store_true", help="list every miss")
    parser.add_argument("--tree", choices=("pseudo", "flat"), default="pseudo",
                        help="which tree to score: build_pseudo_tree or build_ocr_flat_tree")
    parser.add_argument("--rows", choices=("engine", "perfect"), default="engine",
                        help="rows from the real OCR engine, or the rows a perfect reader gives "
                             "(the scene's drawn text lines)")
    args = parser.parse_args(argv)

    from rapidocr_onnxruntime import RapidOCR

    from kestrix import chatlens

    from .ocr_cache import SceneOcr, default_cache_dir

    engine = RapidOCR()
    scene_ocr = SceneOcr(engine, default_cache_dir(Path(__file__).resolve().parents[2]))
    crop_engine = chatlens._get_crop_ocr_engine()  # the page engine is a poor crop reader
    scores = []
    for name in args.scene or SCORING_SCENES:
        scene = render(scoring_scene(name))
        ocr = (perfect_rows(scene), 0.0) if args.rows == "perfect" else scene_ocr(scene)
        _text, meta = analyse_scene(scene, ocr, crop_engine, tree=args.tree)
        scores.append(score_tree(scene, meta))
    print(format_scores(scores, details=args.details))
    return 0


if __name__ == "__main__":
    sys.exit(main())
