"""Scores the analyser on a generated scene set (see `generator`).

    python3 tests/scenes/set_scoring.py --set gen-tune --rows perfect
    python3 tests/scenes/set_scoring.py --set gen-check            # the real engine's rows
    python3 tests/scenes/set_scoring.py --set gen-check --rows both  # a table for each row source
    python3 tests/scenes/set_scoring.py --set gen-tune --details   # every scene's misses
    python3 tests/scenes/set_scoring.py --seed 1004 --details --save /tmp/scenes
    python3 tests/scenes/set_scoring.py --set blind --rows both     # the second renderer's scenes: totals only

For the set it prints recall, precision, text exact and sender (the share
of received messages that come out with the right sender; a missed one
counts as wrong) in total, per item kind, per display scale, per font, per
kind of scene, per own bubble fill (green or blue) and received fill
(white or near-white), per JPEG quality band and per avatar size; the flat
tree's sender share on the group chats; the text bubbles that came out
as pictures; and where the misses went: counts of the truth items read wrong
in a field, merged, read as another kind or with nothing over them (named by
the traced step after which no item lay over them), and of the extra items by
what lies under them.  These are totals, so the check and blind sets show them
too.  The sets draw the generator's wide profile (`--profile
classic`: the first draw of the same seeds).  The analyser's kind "media"
(a block it could not name) has no truth item: each one counts against
precision.  Per-scene details are shown
for the studied sets (gen-tune, gen-study) only: the check set is read by its totals, so that a
mend is not fitted to it.

The real engine's page rows and the crops the analyser reads are kept on
disk (build/ocr-cache), so a rerun is quick; a set's first run reads them
in a few worker processes.

`score_rendered` scores one rendered scene, whatever drew it, given the
facts the tables group it by (`SceneInfo`): the set `blind` scores the
scenes of a second renderer (`blindscenes`), drawn apart from this
generator and from the analyser, by the same code, and like the check set
shows its totals only.
"""
from __future__ import annotations

import argparse
import json
import multiprocessing
import os
import re
import sys
import tempfile
from collections import Counter, defaultdict
from dataclasses import dataclass, field
from pathlib import Path
from typing import Any, Sequence

if __package__ in (None, ""):  # run as a script: make `scenes` importable
    sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
    sys.path.insert(0, str(Path(__file__).resolve().parent.parent.parent))
    __package__ = "scenes"

from .blind_source import BLIND_SET, blind_seeds, render_blind_scene  # noqa: E402
from .generator import (DEFAULT_PROFILE, STUDIED_SETS, generate_scene, profile_names,  # noqa: E402
                        set_names, set_seeds)
from .miss_picfind import picture_fates  # noqa: E402
from .miss_video import unfound_video_facets, video_fates  # noqa: E402
from .miss_pictext import pictext_fates  # noqa: E402
from .miss_senders import format_sender_fates, sender_miss_fates  # noqa: E402
from .miss_engtext import engtext_fates  # noqa: E402
from .miss_extras import detail_lines, extra_fates, is_detail  # noqa: E402
from .model import ChatScene, RenderedScene, Scene  # noqa: E402
from .random_looks import is_green  # noqa: E402
from .render import render  # noqa: E402
from .scoring import (KindScore, Scored, SceneScore, analyse_scene, hidden_rows, is_correct,  # noqa: E402
                      most_overlapping, normalise_text, overlap, pair_items, perfect_rows, score_tree, scored_items,
                      scored_truth, texts_agree, unpaired_predictions, unscored_truth)

REPO_ROOT = Path(__file__).resolve().parents[2]
TUNING_SET = "gen-tune"
MAX_JOBS = 3                   # worker processes: the machine is shared
RECEIVED_KINDS = ("message", "voice", "image", "video")
PICTURE_KINDS = ("image", "video")
PICTURE_COVER = 0.5            # share of a text bubble a picture item covers to count as taking it
CROP_ENGINE_OPTIONS = dict(    # the analyser's crop engine, on one thread per worker
    det_limit_type="max", det_limit_side_len=960, intra_op_num_threads=1, inter_op_num_threads=1,
    rec_batch_num=1, use_cls=False)
PAGE_ENGINE_OPTIONS = dict(intra_op_num_threads=1, inter_op_num_threads=1)
JPEG_BANDS = ((75, 84), (85, 95))                 # JPEG qualities grouped in the tables
AVATAR_BANDS = ((16, 23), (24, 35), (36, 48))     # avatar sides at 100 %
TRACE_VARIABLE = "KESTRIX_TRACE"                  # the analyser's step trace, read for where misses went
NOT_A_CHAT = "-"                                  # a palette's or avatar's group of a session list


@dataclass
class SenderCount:
    right: int = 0
    total: int = 0

    def add(self, other: "SenderCount") -> None:
        self.right += other.right
        self.total += other.total

    @property
    def share(self) -> float:
        return self.right / self.total if self.total else 1.0


@dataclass(frozen=True)
class SceneInfo:
    """What the tables group one scene by.  `seed` names the scene (another
    renderer numbers its own); the labels are those `scene_info` gives."""

    seed: int
    scale: float
    font: str
    own_fill: str = NOT_A_CHAT         # "green" or "blue"
    received_fill: str = NOT_A_CHAT    # "white" or "near-white"
    jpeg: str = "none"                 # "none" or a quality band such as "q75-84"
    avatar: str = NOT_A_CHAT           # "none" or a size band at 100 % such as "16-23px"


def _band(value: int, bands: tuple[tuple[int, int], ...], unit: str = "") -> str:
    for lo, hi in bands:
        if lo <= value <= hi:
            return f"{lo}-{hi}{unit}"
    return f"{value}{unit}"


def jpeg_label(quality: int | None) -> str:
    return "none" if quality is None else "q" + _band(quality, JPEG_BANDS)


def avatar_label(size: int | None) -> str:
    """An avatar side at 100 % as its band ("none" without avatars)."""
    return "none" if size is None else _band(size, AVATAR_BANDS, "px")


def received_label(fill: tuple[int, int, int]) -> str:
    return "white" if min(fill) == 255 else "near-white"


def scene_info(seed: int, scene: Scene) -> SceneInfo:
    """The groups of a generated scene: its scale, font, palette, JPEG and avatars."""
    jpeg = jpeg_label(scene.jpeg_quality)
    if not isinstance(scene, ChatScene):
        return SceneInfo(seed, scene.scale, scene.font, jpeg=jpeg)
    own = scene.palette.own_fill(scene.theme)
    return SceneInfo(seed, scene.scale, scene.font, own_fill="green" if is_green(own) else "blue",
                     received_fill=received_label(scene.palette.received.fill), jpeg=jpeg,
                     avatar=avatar_label(scene.avatar_look.size if scene.avatars else None))


@dataclass
class SceneResult:
    """One scene's scores: the pseudo tree's, the received messages' senders
    per kind, the flat tree's senders (group chats), text bubbles taken for pictures."""

    info: SceneInfo
    kind: str                  # "session", "group" or "private"
    score: SceneScore
    senders: dict[str, SenderCount]
    flat_senders: SenderCount | None
    text_as_pictures: list[str] = field(default_factory=list)
    sender_misses: list[str] = field(default_factory=list)
    extras: list[str] = field(default_factory=list)
    flat_sender_misses: list[str] = field(default_factory=list)
    fates: Counter = field(default_factory=Counter)
    flat_fates: Counter = field(default_factory=Counter)
    sender_fates: Counter = field(default_factory=Counter)

    @property
    def seed(self) -> int:
        return self.info.seed

    @property
    def scale(self) -> float:
        return self.info.scale

    @property
    def font(self) -> str:
        return self.info.font


# --- one scene ----------------------------------------------------------------------------
def scene_kind(rendered: RenderedScene) -> str:
    if any(t.kind in ("session", "sticky") for t in rendered.truth):
        return "session"
    return "group" if any(t.kind == "sender" for t in rendered.truth) or any(
        t.sender for t in rendered.truth) else "private"


def received_senders(predicted: Sequence[Scored], truth: Sequence[Scored],
                     misses: list[str] | None = None) -> dict[str, SenderCount]:
    """Per kind: received messages whose paired item names the right sender."""
    counts: dict[str, SenderCount] = {}
    for kind in RECEIVED_KINDS:
        preds = [p for p in predicted if p.kind == kind]
        truths = [t for t in truth if t.kind == kind]
        paired = dict((j, i) for i, j in pair_items(preds, truths))
        count = SenderCount()
        for j, t in enumerate(truths):
            if t.side != "left":
                continue
            count.total += 1
            i = paired.get(j)
            got = None if i is None else preds[i].sender
            if got is not None and normalise_text(got) == normalise_text(t.sender):
                count.right += 1
            elif misses is not None:
                misses.append(f"sender of {kind} {t.text[:16]!r}: {t.sender!r} read as "
                              f"{'(missed)' if got is None else repr(got)}")
        counts[kind] = count
    return counts


def _senders_by_truth(predicted: Sequence[Scored], truths: Sequence[Scored]) -> dict[int, str]:
    preds = [p for p in predicted]
    return {j: preds[i].sender for i, j in pair_items(preds, truths)}


def flat_sender_fates(predicted: Sequence[Scored], truth: Sequence[Scored],
                      pseudo: Sequence[Scored] | None = None) -> Counter:
    """Where the received messages whose sender the flat tree missed went, as
    counts a set can show by its totals: paired but with the wrong sender,
    or unpaired (read as another kind, or with nothing over it); given the
    pseudo tree's items (`pseudo`), each says whether that tree named the
    message's sender right."""
    fates: Counter = Counter()
    for kind in RECEIVED_KINDS:
        preds = [p for p in predicted if p.kind == kind]
        truths = [t for t in truth if t.kind == kind]
        paired = dict((j, i) for i, j in pair_items(preds, truths))
        pseudo_senders = {} if pseudo is None else _senders_by_truth([p for p in pseudo if p.kind == kind], truths)
        for j, t in enumerate(truths):
            if t.side != "left":
                continue
            i = paired.get(j)
            if i is None:
                over = most_overlapping(t.rect, predicted)
                went = "nothing over it" if over is None else f"read as {predicted[over].kind}"
                fate = f"{kind}: missed, {went}{', no sender shown' if not t.sender else ''}"
            elif normalise_text(preds[i].sender) != normalise_text(t.sender):
                fate = f"{kind}: wrong sender"
            else:
                continue
            if pseudo is not None:
                right = j in pseudo_senders and normalise_text(pseudo_senders[j]) == normalise_text(t.sender)
                fate += ", the pseudo tree's right" if right else ", the pseudo tree's wrong too"
            fates[fate] += 1
    return fates


def extra_items(predicted: Sequence[Scored], truth: Sequence[Scored]) -> list[str]:
    """The items that pair with no truth item of their kind (false finds)."""
    out = []
    for kind in sorted({p.kind for p in predicted}):
        out.extend(f"extra {kind} {p.side or '-'}/{p.text[:30]!r} at {p.rect}"
                   for p in unpaired_predictions(predicted, truth, kind))
    return out


def _wrong_field(pred: Scored, truth: Scored) -> str:
    if pred.side != truth.side:
        return "wrong side"
    if normalise_text(pred.sender) != normalise_text(truth.sender):
        return "wrong sender"
    return "wrong text" if not texts_agree(pred.text, truth.text) else "right"


def read_trace_steps(path: Path, whole: bool = False) -> list[tuple[str, list[Any]]]:
    """Each traced step's name and the rects of the items it left (`whole`: the items themselves)."""
    steps = []
    for line in path.read_text(encoding="utf-8").splitlines():
        entry = json.loads(line)
        steps.append((entry["step"], entry["items"] if whole else [tuple(it["rect"]) for it in entry["items"]]))
    return steps


def read_look(path: Path) -> dict[str, Any]:
    """The measured look the trace at `path` records in its first "look"
    entry (the first analysis's), or {} when it records none."""
    if not path.exists():
        return {}
    for line in path.read_text(encoding="utf-8").splitlines():
        entry = json.loads(line)
        if entry.get("step") == "look" and isinstance(entry.get("look"), dict):
            return entry["look"]
    return {}


def step_that_dropped(rect: tuple[int, int, int, int], steps: Sequence[tuple[str, Sequence[tuple]]],
                      hidden: Sequence[tuple[int, int, int, int]] = ()) -> str:
    """The step after which no item lay over `rect` any more ("never found"
    when none ever did, "hidden at the end" when the last step still has one).
    Items at the `hidden` rects (the rows the tree does not show: nickname
    rows) lie over nothing: a vanished item under one was dropped by the step
    after which no shown item lay over it, and says so."""
    hidden_set = set(hidden)
    last = None
    for index, (_name, rects) in enumerate(steps):
        if any(overlap(rect, r) > 0 for r in rects if tuple(r) not in hidden_set):
            last = index
    under_hidden = bool(steps) and any(overlap(rect, r) > 0 for r in steps[-1][1] if tuple(r) in hidden_set)
    note = ", under a hidden nickname row" if under_hidden else ""
    if last is None:
        return "never found" + note
    if last + 1 >= len(steps):
        return "hidden at the end" + note
    return f"dropped by {steps[last + 1][0]}{note}"


EDGE_SHARE = 0.03   # an item within this share of the view's height from its top or bottom touches that edge


def _where_in_view(rect: tuple[int, int, int, int], view: tuple[int, int, int, int] | None) -> str:
    if view is None:
        return ""
    reach = EDGE_SHARE * (view[3] - view[1])
    if rect[1] <= view[1] + reach:
        return ", at the top edge"
    if rect[3] >= view[3] - reach:
        return ", at the bottom edge"
    return ", inside the view"


# A fate line of item_fates ("image: missed, ...", "extra message: over ...");
# the scorers' other lines describe what the missed and extra items look like.
FATE_LINE = re.compile(r"^(extra )?\w+: ")


def item_fates(predicted: Sequence[Scored], truth: Sequence[Scored], unscored: Sequence[Scored] = (),
               steps: Sequence[tuple[str, Sequence[tuple]]] = (),
               view: tuple[int, int, int, int] | None = None,
               hidden: Sequence[tuple[int, int, int, int]] = ()) -> Counter:
    """Where the misses went, as counts a set can show by its totals: each
    truth item not read right (paired but wrong in a field, merged into
    another item of its kind, read as another kind, or with nothing over it),
    and each extra item (a second piece of an item of its kind, something
    over an item of another kind, over an unscored row such as a nickname
    row (`unscored`), or over nothing)."""
    fates: Counter = Counter()
    for kind in sorted({t.kind for t in truth} | {p.kind for p in predicted}):
        preds = [p for p in predicted if p.kind == kind]
        truths = [t for t in truth if t.kind == kind]
        pairs = pair_items(preds, truths)
        paired_p = {i for i, _ in pairs}
        paired_t = {j for _, j in pairs}
        for i, j in pairs:
            if not is_correct(preds[i], truths[j]):
                fates[f"{kind}: {_wrong_field(preds[i], truths[j])}"] += 1
        missed = [t for j, t in enumerate(truths) if j not in paired_t]
        for t in missed:
            over = most_overlapping(t.rect, predicted)
            went = ("nothing over it" if over is None else f"merged into another {kind}"
                    if predicted[over].kind == kind else f"read as {predicted[over].kind}")
            if over is None and steps:
                went += f", {step_that_dropped(t.rect, steps, hidden)}"
            fates[f"{kind}: missed, {went}"] += 1
        for i, p in enumerate(preds):
            if i in paired_p:
                continue
            shown = [*truth, *unscored]
            under = most_overlapping(p.rect, shown)
            went = ("over nothing" if under is None else f"a second piece of a {kind}"
                    if shown[under].kind == kind else f"over a {shown[under].kind}")
            if under is None:
                went += _where_in_view(p.rect, view)
            fates[f"extra {kind}: {went}"] += 1
    return fates


def text_bubbles_as_pictures(rendered: RenderedScene, items: Sequence[Any]) -> list[str]:
    """The text bubbles (plain or quote) that a picture or video item covers."""
    pictures = [tuple(it.rect) for it in items if it.kind in PICTURE_KINDS]
    out = []
    for t in rendered.truth:
        if t.kind != "message" or "file_name" in t.extras:
            continue
        x1, y1, x2, y2 = t.rect
        area = max(1, (x2 - x1) * (y2 - y1))
        for p in pictures:
            w = min(x2, p[2]) - max(x1, p[0])
            h = min(y2, p[3]) - max(y1, p[1])
            if w > 0 and h > 0 and w * h / area >= PICTURE_COVER:
                out.append(t.text)
                break
    return out


class _Engines:
    """The worker's OCR engines, made once: the page engine behind the page-row
    cache and the crop engine behind the crop cache."""

    def __init__(self) -> None:
        from rapidocr_onnxruntime import RapidOCR

        from .ocr_cache import CachedEngine, SceneOcr, default_cache_dir

        cache = default_cache_dir(REPO_ROOT)
        self.page = SceneOcr(RapidOCR(**PAGE_ENGINE_OPTIONS), cache)
        self.crop = CachedEngine(RapidOCR(**CROP_ENGINE_OPTIONS), None if cache is None else cache / "crops")


_engines: _Engines | None = None


def _worker_engines() -> _Engines:
    global _engines
    if _engines is None:
        _engines = _Engines()
    return _engines


def _view_rect(rendered: RenderedScene) -> tuple[int, int, int, int]:
    x, y = rendered.origin
    w, h = rendered.image.size
    return (x, y, x + w, y + h)


def score_rendered(rendered: RenderedScene, rows: str, info: SceneInfo) -> SceneResult:
    """Analyse a rendered scene from `rows` ("perfect": the rows a perfect
    reader gives, "engine": the real engine's, cached) and score the pseudo
    tree and, on a group chat, the flat tree's senders."""
    if rows not in ("perfect", "engine"):
        raise ValueError(f"rows must be 'perfect' or 'engine', not {rows!r}")
    engines = _worker_engines()
    ocr = (perfect_rows(rendered), 0.0) if rows == "perfect" else engines.page(rendered)
    with tempfile.TemporaryDirectory() as folder:
        trace = Path(folder) / "trace.jsonl"
        os.environ[TRACE_VARIABLE] = str(trace)
        try:
            _text, meta = analyse_scene(rendered, ocr, engines.crop)
        finally:
            del os.environ[TRACE_VARIABLE]
        steps = read_trace_steps(trace) if trace.exists() else []
        traced = read_trace_steps(trace, whole=True) if trace.exists() else []
        look = read_look(trace)
    score = score_tree(rendered, meta)
    truth = scored_truth(rendered.truth)
    predicted = scored_items(meta["items"], meta["mode"])
    misses: list[str] = []
    senders = received_senders(predicted, truth, misses)
    kind = scene_kind(rendered)
    flat = None
    flat_misses: list[str] = []
    flat_fates: Counter = Counter()
    sender_fates = sender_miss_fates(predicted, truth, unscored_truth(rendered.truth), ocr[0], rendered.origin,
                                     hidden=hidden_rows(meta["items"], meta["mode"]))
    if kind == "group":
        ocr = (perfect_rows(rendered), 0.0) if rows == "perfect" else engines.page(rendered)
        _text, flat_meta = analyse_scene(rendered, ocr, engines.crop, tree="flat")
        flat = SenderCount()
        flat_predicted = scored_items(flat_meta["items"], flat_meta["mode"])
        for count in received_senders(flat_predicted, truth, flat_misses).values():
            flat.add(count)
        flat_fates = flat_sender_fates(flat_predicted, truth, predicted)
        sender_fates.update(sender_miss_fates(flat_predicted, truth, unscored_truth(rendered.truth), ocr[0],
                                              rendered.origin, "flat", hidden_rows(flat_meta["items"], flat_meta["mode"])))
    placed = [row for row in ocr[0] if len(row[0])]  # the engine now and then gives a row no corners
    fates = item_fates(predicted, truth, unscored_truth(rendered.truth), steps, _view_rect(rendered),
                       hidden_rows(meta["items"], meta["mode"]))
    fates.update(pictext_fates(rendered, predicted, truth, unscored_truth(rendered.truth), steps))
    fates.update(picture_fates(rendered.image, rendered.origin, look, predicted, truth, unscored_truth(rendered.truth),
                               hidden_rows(meta["items"], meta["mode"]), placed, _view_rect(rendered)))
    fates.update(video_fates(rendered.image, rendered.origin, placed, predicted, truth, _view_rect(rendered), steps))
    fates.update(unfound_video_facets(rendered.image, rendered.origin, placed, predicted, truth, _view_rect(rendered)))
    fates.update(engtext_fates(predicted, rendered.truth, rendered, placed))
    fates.update(extra_fates(predicted, truth, unscored_truth(rendered.truth), _view_rect(rendered),
                             _where_in_view, rendered.image, rendered.origin, look, traced))
    return SceneResult(info, kind, score, senders, flat, text_bubbles_as_pictures(rendered, meta["items"]),
                       misses, extra_items(predicted, truth), flat_misses, fates, flat_fates,
                       sender_fates)


def score_seed(seed: int, rows: str = "perfect", profile: str = DEFAULT_PROFILE) -> SceneResult:
    """Render the scene of `seed` (drawn in `profile`; the profile `blind`: the
    second renderer's scene), analyse it from `rows` ("perfect" or "engine")
    and score the trees."""
    if profile == BLIND_SET:
        rendered, look = render_blind_scene(seed)
        own = look.palette if look.palette in ("green", "blue") else NOT_A_CHAT
        return score_rendered(rendered, rows, SceneInfo(seed, look.scale, look.font, own_fill=own,
                                                        jpeg=jpeg_label(look.jpeg)))
    scene = generate_scene(seed, profile)
    return score_rendered(render(scene), rows, scene_info(seed, scene))


def _score_seed_job(job: tuple[int, str, str]) -> SceneResult:
    return score_seed(*job)


def _limit_threads() -> None:
    """One thread per worker for OpenCV and the OCR engine's runtime."""
    os.environ["OMP_NUM_THREADS"] = "1"
    os.environ["KESTRIX_OPENCV_THREADS"] = "1"


def score_seeds(seeds: Sequence[int], rows: str, jobs: int = MAX_JOBS,
                profile: str = DEFAULT_PROFILE) -> list[SceneResult]:
    """Score each seed's scene (drawn in `profile`), in up to `jobs` worker processes."""
    _limit_threads()
    work = [(seed, rows, profile) for seed in seeds]
    if jobs <= 1 or len(work) <= 1:
        return [_score_seed_job(w) for w in work]
    with multiprocessing.get_context("spawn").Pool(min(jobs, MAX_JOBS)) as pool:
        return pool.map(_score_seed_job, work, chunksize=1)


# --- tables -------------------------------------------------------------------------------
@dataclass
class Tally:
    """Scores summed over a group of scenes or items."""

    score: KindScore = field(default_factory=KindScore)
    senders: SenderCount = field(default_factory=SenderCount)
    scenes: int = 0

    def row(self, label: str) -> str:
        s = self.score
        exact = s.text_exact / s.paired if s.paired else 1.0
        sender = f"{self.senders.share:6.2f}" if self.senders.total else "     -"
        return (f"  {label:26s} {s.recall:6.2f} {s.precision:9.2f} {exact:10.2f} {sender}   "
                f"{s.correct:4d}/{s.expected:<4d} truth  {s.correct:4d}/{s.predicted:<4d} items  "
                f"{self.senders.right}/{self.senders.total} senders")


def _tally_scene(tally: Tally, result: SceneResult) -> None:
    tally.scenes += 1
    tally.score.add(result.score.total())
    for count in result.senders.values():
        tally.senders.add(count)


def format_set(name: str, rows: str, results: Sequence[SceneResult], *, details: bool = False) -> str:
    header = f"  {'':26s} {'recall':>6s} {'precision':>9s} {'text exact':>10s} {'sender':>6s}"
    lines = [f"{name}, {'perfect rows' if rows == 'perfect' else 'real engine'}: {len(results)} scenes"]
    groups: dict[str, dict[str, Tally]] = {
        title: defaultdict(Tally) for title in ("kind of scene", "scale", "font", "own fill", "received fill",
                                                "jpeg", "avatar size", "item kind")}
    total = Tally()
    flat = SenderCount()
    flat_scenes = 0
    pictures = 0
    picture_scenes = []
    wrong_mode = []
    fates: Counter = Counter()
    flat_fates: Counter = Counter()
    sender_fates: Counter = Counter()
    for r in results:
        fates.update(r.fates)
        sender_fates.update(r.sender_fates)
        flat_fates.update(r.flat_fates)
        _tally_scene(total, r)
        _tally_scene(groups["kind of scene"][r.kind], r)
        _tally_scene(groups["scale"][f"{int(round(r.scale * 100))}%"], r)
        _tally_scene(groups["font"][r.font], r)
        _tally_scene(groups["own fill"][r.info.own_fill], r)
        _tally_scene(groups["received fill"][r.info.received_fill], r)
        _tally_scene(groups["jpeg"][r.info.jpeg], r)
        _tally_scene(groups["avatar size"][r.info.avatar], r)
        for kind, ks in r.score.kinds.items():
            tally = groups["item kind"][kind]
            tally.score.add(ks)
            if kind in r.senders:
                tally.senders.add(r.senders[kind])
        if r.flat_senders is not None:
            flat.add(r.flat_senders)
            flat_scenes += 1
        if r.text_as_pictures:
            pictures += len(r.text_as_pictures)
            picture_scenes.append(r.seed)
        if r.score.mode != r.score.expected_mode:
            wrong_mode.append(r.seed)
    lines.append(header)
    lines.append(total.row("all"))
    for title, tallies in groups.items():
        lines.append(f" per {title}:")
        for label in sorted(tallies):
            lines.append(tallies[label].row(f"{label} ({tallies[label].scenes})" if title != "item kind" else label))
    lines.append(f" sender of received messages: pseudo tree {total.senders.share:.2f} "
                 f"({total.senders.right}/{total.senders.total}); on group chats "
                 f"{groups['kind of scene']['group'].senders.share:.2f}")
    lines.append(f" flat tree sender on group chats: {flat.share:.2f} ({flat.right}/{flat.total}, "
                 f"{flat_scenes} scenes)")
    lines.append(" where the flat tree's sender misses went:")
    lines.extend(f"  {count:4d}  {fate}" for fate, count in sorted(flat_fates.items(), key=lambda kv: (-kv[1], kv[0])))
    lines.append(f" text bubbles read as pictures: {pictures}"
                 + (f" (seeds {', '.join(map(str, picture_scenes))})" if picture_scenes and details else ""))
    lines.append(f" mode guessed wrong: {len(wrong_mode)} scenes"
                 + (f" (seeds {', '.join(map(str, wrong_mode))})" if wrong_mode and details else ""))
    ranked = sorted(((fate, count) for fate, count in fates.items() if not is_detail(fate)),
                    key=lambda kv: (-kv[1], kv[0]))
    lines.append(" where the misses went:")
    lines.extend(f"  {count:4d}  {fate}" for fate, count in ranked if FATE_LINE.match(fate))
    lines.append(" what the misses look like:")
    lines.extend(f"  {count:4d}  {fate}" for fate, count in sorted(ranked, key=lambda kv: kv[0])
                 if not FATE_LINE.match(fate))
    lines.extend(detail_lines(fates))
    lines.extend(format_sender_fates(sender_fates))
    if details:
        lines.append(" per scene:")
        lines.extend(_scene_details(r) for r in results)
    return "\n".join(lines)


def _scene_details(r: SceneResult) -> str:
    total = r.score.total()
    flag = "" if r.score.mode == r.score.expected_mode else f"  (mode {r.score.mode})"
    look = f"own {r.info.own_fill}, received {r.info.received_fill}, jpeg {r.info.jpeg}, avatar {r.info.avatar}"
    head = (f"  seed {r.seed} {r.kind:7s} {int(r.scale * 100)}% {r.font:20s} recall {total.recall:4.2f} "
            f"precision {total.precision:4.2f}{flag}  ({look})")
    misses = [m for ks in r.score.kinds.values() for m in ks.misses]
    misses += r.sender_misses
    misses += r.extras
    misses += [f"flat tree: {m}" for m in r.flat_sender_misses]
    misses += [f"text bubble read as a picture: {t[:20]!r}" for t in r.text_as_pictures]
    return "\n".join([head] + [f"      - {m}" for m in misses])


def main(argv: Sequence[str] | None = None) -> int:
    parser = argparse.ArgumentParser(description="Score the analyser on a generated scene set.")
    parser.add_argument("--set", choices=(*set_names(), BLIND_SET), default=TUNING_SET, help="the seed set (default: gen-tune)")
    parser.add_argument("--seed", type=int, action="append",
                        help="score only these seeds of the tuning set (repeatable)")
    parser.add_argument("--rows", choices=("engine", "perfect", "both"), default="engine",
                        help="rows from the real OCR engine (cached), the rows a perfect reader gives, "
                             "or one table for each")
    parser.add_argument("--details", action="store_true",
                        help="every scene's misses (the studied sets only: the check set shows its totals)")
    parser.add_argument("--jobs", type=int, default=MAX_JOBS, help=f"worker processes (at most {MAX_JOBS})")
    parser.add_argument("--save", type=Path, help="also write the scenes' PNG images to this folder")
    parser.add_argument("--profile", choices=profile_names(), default=DEFAULT_PROFILE,
                        help=f"the generator's draw of the seeds (default: {DEFAULT_PROFILE})")
    args = parser.parse_args(argv)
    if args.set == BLIND_SET:
        if args.seed:
            parser.error(f"--seed takes seeds of the studied sets ({', '.join(STUDIED_SETS)}) only")
        args.profile = BLIND_SET
        seeds = list(blind_seeds())
    else:
        seeds = list(set_seeds(args.set))
    if args.seed:
        studied = {seed for name in STUDIED_SETS for seed in set_seeds(name)}
        outside = [s for s in args.seed if s not in studied]
        if outside:
            parser.error(f"--seed takes seeds of the studied sets ({', '.join(STUDIED_SETS)}) only, not {outside}")
        seeds = args.seed
        if args.set not in STUDIED_SETS:
            args.set = TUNING_SET
    details = args.details and args.set in STUDIED_SETS
    if args.details and not details:
        print(f"(per-scene details are shown for {', '.join(STUDIED_SETS)} only; {args.set} shows its totals)")
    if args.save is not None:
        args.save.mkdir(parents=True, exist_ok=True)
        for seed in seeds:
            shown = render_blind_scene(seed)[0] if args.set == BLIND_SET else render(generate_scene(seed, args.profile))
            shown.save(args.save)
    name = args.set if args.profile in (DEFAULT_PROFILE, BLIND_SET) else f"{args.set} ({args.profile} draw)"
    for rows in (("perfect", "engine") if args.rows == "both" else (args.rows,)):
        results = score_seeds(seeds, rows, max(1, min(args.jobs, MAX_JOBS)), args.profile)
        print(format_set(name, rows, results, details=details))
    return 0


if __name__ == "__main__":
    sys.exit(main())
