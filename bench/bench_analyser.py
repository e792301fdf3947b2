#!/usr/bin/env python3
"""Times the chat-screenshot analyser against the OCR engine on the same scene.

    python3 bench/bench_analyser.py [--scene NAME|all] [--runs N]

For each scene: renders it with the test scene maker, times the real OCR
engine on it (median of N runs after one warm-up), and, when the analyser
`kestrix.chatlens.build_pseudo_tree` is built, times it on the engine's rows
and prints its time as a ratio of the OCR time measured in this run.
"""
from __future__ import annotations

import argparse
import statistics
import sys
import time
from pathlib import Path
from typing import Callable

REPO_ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(REPO_ROOT / "tests"))
sys.path.insert(0, str(REPO_ROOT))

from scenes import RenderedScene, library_names, render_library_scene  # noqa: E402

DEFAULT_SCENE = "media"
DEFAULT_RUNS = 5


def median_ms(fn: Callable[[], object], runs: int) -> float:
    """Median wall time of `fn` in milliseconds, after one warm-up call."""
    fn()
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        fn()
        times.append((time.perf_counter() - start) * 1000.0)
    return statistics.median(times)


def load_analyser() -> tuple[Callable | None, str]:
    """`build_pseudo_tree`, or None and the reason it cannot run yet."""
    try:
        from kestrix.chatlens import build_pseudo_tree
    except ImportError as exc:
        return None, f"kestrix.chatlens is not importable ({exc})"
    return build_pseudo_tree, ""


def bench_scene(scene: RenderedScene, engine, analyser: Callable | None, why_not: str,
                runs: int) -> None:
    rgb = scene.rgb()
    print(f"scene {scene.key}: {scene.width}x{scene.height} px, {len(scene.truth)} items")
    ocr_ms = median_ms(lambda: engine(rgb), runs)
    print(f"  ocr (RapidOCR, whole image): {ocr_ms:9.1f} ms  (baseline)")
    if analyser is None:
        print(f"  analyser: not built yet: {why_not}")
        return
    rows, _elapsed = engine(rgb)

    def analyse():
        return analyser(scene.image, rows, mode="auto", origin=scene.origin, ocr_engine=engine)

    try:
        analyse()
    except NotImplementedError as exc:
        print(f"  analyser: not built yet: {exc or 'build_pseudo_tree is a stub'}")
        return
    analyser_ms = median_ms(analyse, runs)
    print(f"  analyser (build_pseudo_tree): {analyser_ms:9.1f} ms  "
          f"= {analyser_ms / ocr_ms:.3f} x OCR")


def main(argv: list[str] | None = None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--scene", default=DEFAULT_SCENE,
                        help=f"library scene name or 'all' (default {DEFAULT_SCENE}); "
                             f"known: {', '.join(library_names())}")
    parser.add_argument("--runs", type=int, default=DEFAULT_RUNS,
                        help=f"timed runs per measurement (default {DEFAULT_RUNS})")
    args = parser.parse_args(argv)
    if args.runs < 1:
        parser.error("--runs must be at least 1")
    names = library_names() if args.scene == "all" else (args.scene,)
    unknown = [n for n in names if n not in library_names()]
    if unknown:
        parser.error(f"unknown scene {unknown[0]!r}; known: {', '.join(library_names())}")

    from rapidocr_onnxruntime import RapidOCR

    engine = RapidOCR()
    analyser, why_not = load_analyser()
    print(f"runs per measurement: {args.runs} (median, after one warm-up)")
    for name in names:
        bench_scene(render_library_scene(name), engine, analyser, why_not, args.runs)
    return 0


if __name__ == "__main__":
    sys.exit(main())
