#!/usr/bin/env python3
"""Times the analyser against the OCR engine on large chat windows at six
display scales, and scores its trees.

    python3 bench/bench_large_windows.py [--scale S ...] [--runs N] [--crops] [--details]

Windows of 900 x 1100 px at display scale 1.0, 1.25, 1.5 and 1.75, and of
1800 x 2000 px at 2.0 and 2.5, the scales of a 4K screen (see
tests/scenes/large_windows.py), five per scale.  Per scene: the real OCR
engine on the whole image (the baseline of this run), then
`build_pseudo_tree` on the scene's perfect rows with the analyser's own crop
engine, each crop read counted, sized and timed (crop time is the
wall-clock time during which a read ran, so reads side by side count once).  All figures are medians of
N runs after one warm-up.  Per scale and over all scenes it prints the median
and the largest analyser/OCR ratio, the crop share of the analyser's time,
the crop reads per screenshot and the analyser's own work as a share of the
OCR time; the machine's load (os.getloadavg) goes with the figures, since
under load the page engine, which uses every core, slows more than the crop
engine.  With --crops every crop read is listed (input size after
enlargement and its time; with reads ahead, a read a worker made shows as
the time waited for it, 0 x 0 px).  With --ab each scene is analysed with the
crop reads as they are ("after") and with every crop read one by one
(KESTRIX_CROP_READS=every, "before"), alternating within each run; both sets
of figures are printed, with whether the trees agree, and both sets of trees
are scored against the truth.  With --replay each scene is also analysed
with the crop engine's answers recorded in a first analysis and replayed
(no engine time at all): the analyser's own work, timed apart from the
engine's reads and the threads they keep busy, as a share of the OCR time.
"""
from __future__ import annotations

import argparse
import statistics
import sys
import threading
import time
import zlib
from dataclasses import dataclass, field
from pathlib import Path
from typing import Any

REPO_ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(REPO_ROOT / "tests"))
sys.path.insert(0, str(REPO_ROOT))
sys.path.insert(0, str(REPO_ROOT / "bench"))

from bench_tree_scores import (VARIANTS, TimedEngine, add_run_options, load, make_engines,  # noqa: E402
                               parse_run_options, with_reads)
from scenes.large_windows import (LARGE_WINDOW_SCALES, large_window_names, large_window_scale,  # noqa: E402
                                  render_large_window)
from scenes.scoring import analyse_scene, format_scores, perfect_rows, score_tree  # noqa: E402

TARGET_MEDIAN_RATIO = 0.35
TARGET_MAX_RATIO = 1.0
TARGET_OWN_RATIO = 0.05


class SizedEngine(TimedEngine):
    """A timed engine that also notes each input's size and time, and the
    wall-clock time during which at least one read ran (reads side by side
    overlap: their summed time exceeds it)."""

    def __init__(self, engine: Any) -> None:
        super().__init__(engine)
        self.reads: list[tuple[int, int, float]] = []   # (width, height, ms)
        self.spans: list[tuple[float, float]] = []

    def __call__(self, image: Any, **options: Any) -> Any:
        started = time.perf_counter()
        try:
            return self._engine(image, **options)
        finally:
            ended = time.perf_counter()
            with self._lock:
                self.spans.append((started, ended))
                self.reads.append((int(image.shape[1]), int(image.shape[0]), (ended - started) * 1000.0))
                self.calls += 1
                self.seconds += ended - started

    @property
    def wall_seconds(self) -> float:
        total, reach = 0.0, float("-inf")
        for start, end in sorted(self.spans):
            if end > reach:
                total += end - max(start, reach)
                reach = end
        return total


class ReplayedEngine:
    """The crop engine's answers, each asked once of the engine and then
    given again from memory for the same input and options: an analysis
    whose reads were all asked before spends no time in the engine."""

    def __init__(self, engine: Any) -> None:
        self._engine = engine
        self._answers: dict = {}
        self._lock = threading.Lock()

    @staticmethod
    def _key(image: Any, options: dict) -> tuple:
        # The pixels' CRC-32, read in place, with their shape and the
        # options: the key costs a small share of what a copy and a
        # cryptographic digest did, which timed the replay as the analyser's
        # own work.  Two inputs of one analysis that differ at all differ in
        # it but by a chance of 2**-32.
        import numpy as np

        pixels = np.ascontiguousarray(image)
        return pixels.shape, zlib.crc32(pixels), tuple(sorted(options.items()))

    def __call__(self, image: Any, **options: Any) -> Any:
        key = self._key(image, options)
        with self._lock:
            if key in self._answers:
                return self._answers[key]
        answer = self._engine(image, **options)
        with self._lock:
            self._answers[key] = answer
        return answer


@dataclass
class SceneTiming:
    name: str
    ocr_ms: float
    analyser_ms: float
    crop_ms: float
    reads: list[tuple[int, int, float]] = field(default_factory=list)
    replayed_ms: float | None = None   # an analysis with every crop read replayed

    @property
    def replayed_own_ratio(self) -> float | None:
        return None if self.replayed_ms is None else self.replayed_ms / self.ocr_ms

    @property
    def ratio(self) -> float:
        return self.analyser_ms / self.ocr_ms

    @property
    def own_ratio(self) -> float:
        return max(self.analyser_ms - self.crop_ms, 0.0) / self.ocr_ms

    @property
    def crop_share(self) -> float:
        return self.crop_ms / self.analyser_ms if self.analyser_ms > 0 else 0.0


def analyse_as(variant: str | None, scene, rows, engine) -> tuple[float, dict]:
    """ms of one analysis with the crop reads set as `variant` says, and its meta."""
    started = time.perf_counter()
    _text, meta = with_reads(variant, lambda: analyse_scene(scene, rows, engine))
    return (time.perf_counter() - started) * 1000.0, meta


def tree_rows(meta: dict) -> list[tuple]:
    return [(it.name, it.kind, it.side, tuple(it.rect), str(it.extras.get("sender") or "")) for it in meta["items"]]


def replayed_ms(scene, rows, crop_engine, runs: int) -> float:
    """Median ms of `runs` analyses whose crop reads are replayed, after one
    that records them and one untimed replay: the engines' worker threads,
    which spin on for a while after a run, have gone idle by then."""
    replayed = ReplayedEngine(crop_engine)
    analyse_as(None, scene, rows, replayed)
    analyse_as(None, scene, rows, replayed)
    return statistics.median(analyse_as(None, scene, rows, replayed)[0] for _ in range(runs))


def time_scene(name: str, scene, page_engine, crop_engine, runs: int,
               variants: list[str | None], replay: bool = False) -> tuple[dict[str | None, SceneTiming], dict, bool]:
    """Per variant the scene's timing and meta; whether every variant built
    the same tree.  Variants alternate within each run."""
    rgb = scene.rgb()
    rows = (perfect_rows(scene), 0.0)
    page_engine(rgb)
    metas = {v: analyse_as(v, scene, rows, crop_engine)[1] for v in variants}   # warm-up
    same = all(tree_rows(m) == tree_rows(metas[variants[0]]) for m in metas.values())
    ocr: list[float] = []
    analyser: dict = {v: [] for v in variants}
    crop: dict = {v: [] for v in variants}
    reads: dict = {v: [] for v in variants}
    for run in range(runs):
        started = time.perf_counter()
        page_engine(rgb)
        ocr.append((time.perf_counter() - started) * 1000.0)
        order = variants if run % 2 == 0 else variants[::-1]
        for v in order:
            sized = SizedEngine(crop_engine)
            ms, meta = analyse_as(v, scene, rows, sized)
            same = same and tree_rows(meta) == tree_rows(metas[variants[0]])
            analyser[v].append(ms)
            crop[v].append(sized.wall_seconds * 1000.0)
            reads[v].append(sized.reads)
    med = statistics.median
    out = {}
    for v in variants:
        middle = sorted(range(runs), key=lambda i: analyser[v][i])[runs // 2]
        out[v] = SceneTiming(name, med(ocr), med(analyser[v]), med(crop[v]), reads[v][middle])
    if replay:
        out[variants[0]].replayed_ms = replayed_ms(scene, rows, crop_engine, runs)
    return out, metas, same


def summary(label: str, timings: list[SceneTiming]) -> str:
    med = statistics.median
    ratios = [t.ratio for t in timings]
    return (f"{label:10s} analyser/OCR median {med(ratios):6.3f} max {max(ratios):6.3f}"
            f"  crop share {med(t.crop_share for t in timings):5.2f}"
            f"  crop reads/screenshot {med(len(t.reads) for t in timings):4.1f}"
            f" (max {max(len(t.reads) for t in timings)})"
            f"  own/OCR median {med(t.own_ratio for t in timings):6.3f}"
            + replayed_summary(timings)
            + f"  OCR median {med(t.ocr_ms for t in timings):7.1f} ms")


def replayed_summary(timings: list[SceneTiming]) -> str:
    shares = [t.replayed_own_ratio for t in timings if t.replayed_ms is not None]
    if not shares:
        return ""
    own_ms = statistics.median(t.replayed_ms for t in timings if t.replayed_ms is not None)
    return f"  replayed own/OCR median {statistics.median(shares):6.3f} ({own_ms:5.1f} ms)"


def main(argv: list[str] | None = None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--scale", action="append", type=float, choices=LARGE_WINDOW_SCALES,
                        help="a display scale to run (repeatable; default: all six)")
    parser.add_argument("--crops", action="store_true", help="list every crop read of each scene")
    parser.add_argument("--replay", action="store_true",
                        help="also time each scene with its crop reads replayed: the analyser's own work alone")
    add_run_options(parser)
    args = parse_run_options(parser, argv)
    page_engine, crop_engine = make_engines()
    scales = args.scale or LARGE_WINDOW_SCALES
    names = [n for n in large_window_names() if large_window_scale(n) in scales]
    variants: list[str | None] = list(VARIANTS) if args.ab else [None]
    print(f"{len(names)} windows of 900 x 1100 px, perfect rows; runs per measurement: {args.runs}"
          f" (median, after one warm-up)" + ("; A/B: " + " vs ".join(VARIANTS) + ", alternating" if args.ab else ""))
    print(f"at the start: {load()}")
    timings: dict = {v: [] for v in variants}
    scores: dict = {v: [] for v in variants}
    all_same = True
    for name in names:
        scene = render_large_window(name)
        per_variant, metas, same = time_scene(name, scene, page_engine, crop_engine, args.runs, variants,
                                              replay=args.replay)
        all_same = all_same and same
        for v, meta in metas.items():
            scores[v].append(score_tree(scene, meta))
        for v, timing in per_variant.items():
            timings[v].append(timing)
            label = f"{name:14s}" + (f" {v:11s}" if args.ab else "")
            print(f"{label} OCR {timing.ocr_ms:7.1f} ms  analyser {timing.analyser_ms:7.1f} ms"
                  f" = {timing.ratio:6.3f} x OCR  crop {len(timing.reads):2d} reads {timing.crop_ms:7.1f} ms"
                  f"  own {timing.own_ratio:6.3f} x OCR"
                  + ("" if timing.replayed_ms is None else
                     f"  replayed own {timing.replayed_ms:6.1f} ms = {timing.replayed_own_ratio:6.3f} x OCR")
                  + ("" if same else "  TREES DIFFER"))
            if args.crops:
                for w, h, ms in sorted(timing.reads, key=lambda r: -r[2]):
                    print(f"      {w:5d} x {h:5d} px  {ms:7.1f} ms")
    print(f"at the end: {load()}")
    for v in variants:
        if args.ab:
            print(f"{v}:")
        for scale in scales:
            print(summary(f"scale {scale:4.2f}", [t for t in timings[v] if large_window_scale(t.name) == scale]))
        print(summary("all", timings[v]))
    if args.ab:
        print("trees: " + ("the same in every variant" if all_same else "DIFFERENT between variants"))
    print(f"targets: median <= {TARGET_MEDIAN_RATIO}, max <= {TARGET_MAX_RATIO}, own <= {TARGET_OWN_RATIO}")
    for v in variants:
        print()
        if args.ab:
            print(f"scores, {v}:")
        print(format_scores(scores[v], details=args.details))
    return 0


if __name__ == "__main__":
    sys.exit(main())
