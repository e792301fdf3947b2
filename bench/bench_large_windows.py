#!/usr/bin/env python3
"""Times the analyser against the OCR engine on large chat windows at four
display scales, and scores its trees.

    python3 bench/bench_large_windows.py [--scale S ...] [--runs N] [--crops] [--details]

Windows of 900 x 1100 px at display scale 1.0, 1.25, 1.5 and 1.75 (see
tests/scenes/large_windows.py), five per scale.  Per scene: the real OCR
engine on the whole image (the baseline of this run), then
`build_pseudo_tree` on the scene's perfect rows with the analyser's own crop
engine, each crop read counted, sized and timed.  All figures are medians of
N runs after one warm-up.  Per scale and over all scenes it prints the median
and the largest analyser/OCR ratio, the crop share of the analyser's time,
the crop reads per screenshot and the analyser's own work as a share of the
OCR time; the machine's load (os.getloadavg) goes with the figures, since
under load the page engine, which uses every core, slows more than the crop
engine.  With --crops every crop read is listed (input size after
enlargement and its time).  Then the trees are scored against the truth.
"""
from __future__ import annotations

import argparse
import os
import statistics
import sys
import time
from dataclasses import dataclass, field
from pathlib import Path
from typing import Any

REPO_ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(REPO_ROOT / "tests"))
sys.path.insert(0, str(REPO_ROOT))
sys.path.insert(0, str(REPO_ROOT / "bench"))

from bench_tree_scores import TimedEngine  # noqa: E402
from scenes.large_windows import (LARGE_WINDOW_SCALES, large_window_names, large_window_scale,  # noqa: E402
                                  render_large_window)
from scenes.scoring import analyse_scene, format_scores, perfect_rows, score_tree  # noqa: E402

DEFAULT_RUNS = 3
TARGET_MEDIAN_RATIO = 0.5
TARGET_MAX_RATIO = 1.0
TARGET_OWN_RATIO = 0.05


class SizedEngine(TimedEngine):
    """A timed engine that also notes each input's size and time."""

    def __init__(self, engine: Any) -> None:
        super().__init__(engine)
        self.reads: list[tuple[int, int, float]] = []   # (width, height, ms)

    def __call__(self, image: Any, **options: Any) -> Any:
        before = self.seconds
        try:
            return super().__call__(image, **options)
        finally:
            self.reads.append((int(image.shape[1]), int(image.shape[0]), (self.seconds - before) * 1000.0))


@dataclass
class SceneTiming:
    name: str
    ocr_ms: float
    analyser_ms: float
    crop_ms: float
    reads: list[tuple[int, int, float]] = field(default_factory=list)

    @property
    def ratio(self) -> float:
        return self.analyser_ms / self.ocr_ms

    @property
    def own_ratio(self) -> float:
        return max(self.analyser_ms - self.crop_ms, 0.0) / self.ocr_ms

    @property
    def crop_share(self) -> float:
        return self.crop_ms / self.analyser_ms if self.analyser_ms > 0 else 0.0


def load() -> str:
    one, five, fifteen = os.getloadavg()
    return f"load {one:.1f} / {five:.1f} / {fifteen:.1f} (1, 5, 15 min; {os.cpu_count()} cores)"


def time_scene(name: str, scene, page_engine, crop_engine, runs: int) -> tuple[SceneTiming, dict]:
    rgb = scene.rgb()
    rows = (perfect_rows(scene), 0.0)
    page_engine(rgb)
    analyse_scene(scene, rows, crop_engine)   # warm-up
    ocr, analyser, crop, reads = [], [], [], []
    meta: dict = {}
    for _ in range(runs):
        started = time.perf_counter()
        page_engine(rgb)
        ocr.append((time.perf_counter() - started) * 1000.0)
        sized = SizedEngine(crop_engine)
        started = time.perf_counter()
        _text, meta = analyse_scene(scene, rows, sized)
        analyser.append((time.perf_counter() - started) * 1000.0)
        crop.append(sized.seconds * 1000.0)
        reads.append(sized.reads)
    med = statistics.median
    middle = sorted(range(runs), key=lambda i: analyser[i])[runs // 2]
    return SceneTiming(name, med(ocr), med(analyser), med(crop), reads[middle]), meta


def summary(label: str, timings: list[SceneTiming]) -> str:
    med = statistics.median
    ratios = [t.ratio for t in timings]
    return (f"{label:10s} analyser/OCR median {med(ratios):6.3f} max {max(ratios):6.3f}"
            f"  crop share {med(t.crop_share for t in timings):5.2f}"
            f"  crop reads/screenshot {med(len(t.reads) for t in timings):4.1f}"
            f" (max {max(len(t.reads) for t in timings)})"
            f"  own/OCR median {med(t.own_ratio for t in timings):6.3f}"
            f"  OCR median {med(t.ocr_ms for t in timings):7.1f} ms")


def main(argv: list[str] | None = None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--scale", action="append", type=float, choices=LARGE_WINDOW_SCALES,
                        help="a display scale to run (repeatable; default: all four)")
    parser.add_argument("--runs", type=int, default=DEFAULT_RUNS,
                        help=f"timed runs per measurement (default {DEFAULT_RUNS})")
    parser.add_argument("--crops", action="store_true", help="list every crop read of each scene")
    parser.add_argument("--details", action="store_true", help="list every miss of the scores")
    args = parser.parse_args(argv)
    if args.runs < 1:
        parser.error("--runs must be at least 1")

    from rapidocr_onnxruntime import RapidOCR

    from kestrix import chatlens

    page_engine = RapidOCR()
    crop_engine = chatlens._get_crop_ocr_engine()
    scales = args.scale or LARGE_WINDOW_SCALES
    names = [n for n in large_window_names() if large_window_scale(n) in scales]
    print(f"{len(names)} windows of 900 x 1100 px, perfect rows; runs per measurement: {args.runs}"
          f" (median, after one warm-up)")
    print(f"at the start: {load()}")
    timings: list[SceneTiming] = []
    scores = []
    for name in names:
        scene = render_large_window(name)
        timing, meta = time_scene(name, scene, page_engine, crop_engine, args.runs)
        timings.append(timing)
        scores.append(score_tree(scene, meta))
        print(f"{name:14s} OCR {timing.ocr_ms:7.1f} ms  analyser {timing.analyser_ms:7.1f} ms"
              f" = {timing.ratio:6.3f} x OCR  crop {len(timing.reads):2d} reads {timing.crop_ms:7.1f} ms"
              f"  own {timing.own_ratio:6.3f} x OCR")
        if args.crops:
            for w, h, ms in sorted(timing.reads, key=lambda r: -r[2]):
                print(f"      {w:5d} x {h:5d} px  {ms:7.1f} ms")
    print(f"at the end: {load()}")
    for scale in scales:
        print(summary(f"scale {scale:4.2f}", [t for t in timings if large_window_scale(t.name) == scale]))
    print(summary("all", timings))
    print(f"targets: median <= {TARGET_MEDIAN_RATIO}, max <= {TARGET_MAX_RATIO}, own <= {TARGET_OWN_RATIO}")
    print()
    print(format_scores(scores, details=args.details))
    return 0


if __name__ == "__main__":
    sys.exit(main())
