#!/usr/bin/env python3
"""Times the pixel detectors of the chat analyser on rendered scenes.

    python3 bench/bench_bubbles.py [--scene NAME|all] [--runs N]

For each scene: the first detection on a screenshot (image-like blocks,
message blobs, short bubbles) and one analysis's worth of detections on the
same screenshot, whose repeats are answered from the shared detection; each
printed as a ratio of a baseline measured in the same run, a plain NumPy
pass computing two colour masks of the screenshot.
"""
from __future__ import annotations

import argparse
import sys
from pathlib import Path

import numpy as np

REPO_ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(REPO_ROOT / "tests"))
sys.path.insert(0, str(REPO_ROOT))

from scenes import library_names, render_library_scene  # noqa: E402

from bench_analyser import median_ms  # noqa: E402  (this folder is the script's own)

DEFAULT_SCENE = "media"
DEFAULT_RUNS = 7
REPEATS_PER_ANALYSIS = 4   # message-list driver, fill, final sweep, orphan pass


def numpy_masks(bgr: np.ndarray) -> None:
    """The baseline: the green and received masks as whole-array NumPy work."""
    b, g, r = bgr[:, :, 0], bgr[:, :, 1], bgr[:, :, 2]
    _green = (g > 150) & (g > r + 16) & (g > b + 16) & (r < 215)
    diff = np.abs(bgr.astype(np.float32) - np.float32(237)).sum(axis=2)
    _received = (diff > 7) & (diff <= 90)


def fresh_copies(bgr: np.ndarray):
    """Endless copies that differ in one pixel, so no detection is shared."""
    n = 0
    while True:
        n += 1
        copy = bgr.copy()
        copy[0, 0, 0] = n % 256
        yield copy


def bench_scene(bgr: np.ndarray, key: str, runs: int, cl) -> None:
    print(f"scene {key}: {bgr.shape[1]}x{bgr.shape[0]} px")
    base = median_ms(lambda: numpy_masks(bgr), runs)
    print(f"  baseline (NumPy colour masks):      {base:8.2f} ms")
    copies = fresh_copies(bgr)

    def first_detection():
        img = next(copies)
        cl._detect_image_like_rects(img)
        cl.detect_message_blobs(img)
        cl._detect_short_text_bubble_rects(img)

    def one_analysis():
        img = next(copies)
        cl._detect_image_like_rects(img)
        cl.detect_message_blobs(img)
        for _ in range(REPEATS_PER_ANALYSIS):
            cl._detect_short_text_bubble_rects(img)
            cl._detect_image_like_rects(img)

    first = median_ms(first_detection, runs)
    analysis = median_ms(one_analysis, runs)
    print(f"  first detection (all detectors):    {first:8.2f} ms = {first / base:6.2f} x baseline")
    print(f"  one analysis ({REPEATS_PER_ANALYSIS} repeats shared):    {analysis:8.2f} ms = {analysis / base:6.2f} x baseline"
          f"  ({analysis / first:.2f} x first detection)")


def main(argv: list[str] | None = None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--scene", default=DEFAULT_SCENE, help="library scene name or 'all'")
    parser.add_argument("--runs", type=int, default=DEFAULT_RUNS)
    args = parser.parse_args(argv)
    names = [n for n in library_names() if n != "session_list"] if args.scene == "all" else [args.scene]
    from kestrix import chatlens as cl

    for name in names:
        bench_scene(render_library_scene(name).bgr(), name, args.runs, cl)
    return 0


if __name__ == "__main__":
    sys.exit(main())
