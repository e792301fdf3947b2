#!/usr/bin/env python3
"""Scores the pseudo trees of rendered chat scenes and times the analyser
against the OCR engine on the same scenes.

    python3 bench/bench_tree_scores.py [--scene NAME ...] [--runs N] [--details]

For each scoring scene (every item kind, see tests/scenes/scoring.py):
renders it, times the real OCR engine on the whole image (the baseline of
this run), then times `build_pseudo_tree` on the engine's rows with the
analyser's own crop engine, counting and timing each crop read.  Per scene
and as medians over the scenes it prints: OCR time, analyser time (crop
reads included), crop calls, crop time, the analyser's own work (analyser
less crop time) and the ratios of analyser and own time to the OCR time;
all figures are medians of N runs after one warm-up, with the machine's
load.  With --ab each scene is also analysed with every crop read one by
one (KESTRIX_CROP_READS=every), alternating within each run.  Then it
scores each tree against the scene's truth: precision and recall per kind
on side, sender and text.
"""
from __future__ import annotations

import argparse
import os
import statistics
import sys
import threading
import time
from dataclasses import dataclass
from pathlib import Path
from typing import Any, Callable

REPO_ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(REPO_ROOT / "tests"))
sys.path.insert(0, str(REPO_ROOT))

from scenes import render  # noqa: E402
from scenes.scoring import SCORING_SCENES, analyse_scene, format_scores, score_tree, scoring_scene  # noqa: E402

DEFAULT_RUNS = 3
# What the analyser must stay under, as shares of the OCR time.
TARGET_MEDIAN_RATIO = 0.5
TARGET_MAX_RATIO = 1.5
TARGET_OWN_RATIO = 0.05


class TimedEngine:
    """Passes each call on to the engine, counting calls and their time
    (summed over the threads that read side by side)."""

    def __init__(self, engine: Any) -> None:
        self._engine = engine
        self._lock = threading.Lock()
        self.calls = 0
        self.seconds = 0.0

    def __call__(self, image: Any, **options: Any) -> Any:
        started = time.perf_counter()
        try:
            return self._engine(image, **options)
        finally:
            with self._lock:
                self.seconds += time.perf_counter() - started
                self.calls += 1


READS = "KESTRIX_CROP_READS"
# The variants an A/B run compares, by the setting of KESTRIX_CROP_READS:
# crops read side by side and spared where the rows read them already (the
# default, "after"), and every crop read one by one (the rules as written).
VARIANTS = {"after": None, "before": "every"}


def with_reads(variant: str | None, run: Callable[[], Any]) -> Any:
    """`run()` with KESTRIX_CROP_READS set as `variant` says (None: as it is)."""
    if variant is None:
        return run()
    previous = os.environ.pop(READS, None)
    if VARIANTS[variant] is not None:
        os.environ[READS] = VARIANTS[variant]
    try:
        return run()
    finally:
        os.environ.pop(READS, None)
        if previous is not None:
            os.environ[READS] = previous


@dataclass
class Timing:
    ocr_ms: float
    analyser_ms: float
    crop_calls: float
    crop_ms: float

    @property
    def own_ms(self) -> float:
        return max(self.analyser_ms - self.crop_ms, 0.0)

    def ratio(self, ms: float) -> float:
        return ms / self.ocr_ms if self.ocr_ms > 0 else float("nan")


def time_scene(scene, page_engine, crop_engine, runs: int,
               variants: list[str | None]) -> tuple[dict[str | None, Timing], dict]:
    """Per variant the scene's timing (variants alternate within each run), and
    the meta of the first."""
    rgb = scene.rgb()
    result = page_engine(rgb)  # warm-up and the rows the analyser gets
    ocr: list[float] = []
    analyser: dict = {v: [] for v in variants}
    calls: dict = {v: [] for v in variants}
    crop: dict = {v: [] for v in variants}
    meta: dict = {}
    for v in variants:
        with_reads(v, lambda: analyse_scene(scene, result, TimedEngine(crop_engine)))  # warm-up
    for run in range(runs):
        started = time.perf_counter()
        page_engine(rgb)
        ocr.append((time.perf_counter() - started) * 1000.0)
        for v in (variants if run % 2 == 0 else variants[::-1]):
            timed = TimedEngine(crop_engine)
            started = time.perf_counter()
            _text, got = with_reads(v, lambda: analyse_scene(scene, result, timed))
            analyser[v].append((time.perf_counter() - started) * 1000.0)
            calls[v].append(timed.calls)
            crop[v].append(timed.seconds * 1000.0)
            if v == variants[0]:
                meta = got
    med = statistics.median
    return {v: Timing(med(ocr), med(analyser[v]), med(calls[v]), med(crop[v])) for v in variants}, meta


def load() -> str:
    one, five, fifteen = os.getloadavg()
    return f"load {one:.1f} / {five:.1f} / {fifteen:.1f} (1, 5, 15 min; {os.cpu_count()} cores)"


def timing_line(label: str, t: Timing) -> str:
    return (f"{label:14s} OCR {t.ocr_ms:8.1f} ms  analyser {t.analyser_ms:8.1f} ms = {t.ratio(t.analyser_ms):6.3f} x OCR"
            f"  crop {t.crop_calls:5.1f} calls {t.crop_ms:8.1f} ms  own {t.own_ms:7.1f} ms"
            f" = {t.ratio(t.own_ms):6.3f} x OCR")


def add_run_options(parser: argparse.ArgumentParser) -> None:
    """The options every analyser benchmark takes: runs, details and the crop-read A/B."""
    parser.add_argument("--runs", type=int, default=DEFAULT_RUNS,
                        help=f"timed runs per measurement (default {DEFAULT_RUNS})")
    parser.add_argument("--details", action="store_true", help="list every miss of the scores")
    parser.add_argument("--ab", action="store_true",
                        help="also time every crop read one by one (KESTRIX_CROP_READS=every), "
                             "alternating with the reads as they are within each run")


def parse_run_options(parser: argparse.ArgumentParser, argv: list[str] | None) -> argparse.Namespace:
    args = parser.parse_args(argv)
    if args.runs < 1:
        parser.error("--runs must be at least 1")
    return args


def make_engines() -> tuple[Any, Any]:
    """The page engine (RapidOCR as made with no arguments) and the analyser's crop engine."""
    from rapidocr_onnxruntime import RapidOCR

    from kestrix import chatlens

    return RapidOCR(), chatlens._get_crop_ocr_engine()


def main(argv: list[str] | None = None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--scene", action="append", choices=SCORING_SCENES,
                        help="a scene to score (repeatable; default: all scoring scenes)")
    add_run_options(parser)
    args = parse_run_options(parser, argv)
    page_engine, crop_engine = make_engines()
    variants: list[str | None] = list(VARIANTS) if args.ab else [None]
    print(f"runs per measurement: {args.runs} (median, after one warm-up); crops read by the crop engine"
          + ("; A/B: " + " vs ".join(VARIANTS) + " (KESTRIX_CROP_READS=every), alternating" if args.ab else ""))
    print(f"at the start: {load()}")
    scores = []
    timings: dict = {v: [] for v in variants}
    for name in args.scene or SCORING_SCENES:
        scene = render(scoring_scene(name))
        per_variant, meta = time_scene(scene, page_engine, crop_engine, args.runs, variants)
        for v, timing in per_variant.items():
            timings[v].append(timing)
            print(timing_line(name if v is None else f"{name[:7]} {v[:6]}", timing))
        scores.append(score_tree(scene, meta))
    print(f"at the end: {load()}")
    med = statistics.median
    for v in variants:
        ts = timings[v]
        ratios = [t.ratio(t.analyser_ms) for t in ts]
        own = [t.ratio(t.own_ms) for t in ts]
        print(timing_line("median" if v is None else f"median {v[:6]}",
                          Timing(med(t.ocr_ms for t in ts), med(t.analyser_ms for t in ts),
                                 med(t.crop_calls for t in ts), med(t.crop_ms for t in ts))))
        print(("" if v is None else f"{v}: ") + f"ratios: analyser/OCR median {med(ratios):.3f} "
              f"(target <= {TARGET_MEDIAN_RATIO}), max {max(ratios):.3f} (target <= {TARGET_MAX_RATIO}); "
              f"own/OCR median {med(own):.3f} (target <= {TARGET_OWN_RATIO})")
    print()
    print(format_scores(scores, details=args.details))
    return 0


if __name__ == "__main__":
    sys.exit(main())
