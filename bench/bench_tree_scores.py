#!/usr/bin/env python3
"""Scores the pseudo trees of rendered chat scenes and times the analyser
against the OCR engine on the same scenes.

    python3 bench/bench_tree_scores.py [--scene NAME ...] [--runs N] [--details]

For each scoring scene (every item kind, see tests/scenes/scoring.py):
renders it, times the real OCR engine on it and `build_pseudo_tree` on the
engine's rows (medians of N runs after one warm-up, the OCR time being the
baseline of this run), and scores the tree against the scene's truth:
precision and recall per kind on side, sender and text.
"""
from __future__ import annotations

import argparse
import sys
from pathlib import Path

REPO_ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(REPO_ROOT / "tests"))
sys.path.insert(0, str(REPO_ROOT))

from bench_analyser import median_ms  # noqa: E402  (this folder is the script's own)
from scenes import render  # noqa: E402
from scenes.scoring import SCORING_SCENES, analyse_scene, format_scores, score_tree, scoring_scene  # noqa: E402

DEFAULT_RUNS = 3


def main(argv: list[str] | None = None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--scene", action="append", choices=SCORING_SCENES,
                        help="a scene to score (repeatable; default: all scoring scenes)")
    parser.add_argument("--runs", type=int, default=DEFAULT_RUNS,
                        help=f"timed runs per measurement (default {DEFAULT_RUNS})")
    parser.add_argument("--details", action="store_true", help="list every miss of the scores")
    args = parser.parse_args(argv)
    if args.runs < 1:
        parser.error("--runs must be at least 1")

    from rapidocr_onnxruntime import RapidOCR

    engine = RapidOCR()
    print(f"runs per measurement: {args.runs} (median, after one warm-up)")
    scores = []
    total_ocr = total_analyser = 0.0
    for name in args.scene or SCORING_SCENES:
        scene = render(scoring_scene(name))
        rgb = scene.rgb()
        ocr_ms = median_ms(lambda: engine(rgb), args.runs)
        result = engine(rgb)
        analyser_ms = median_ms(lambda: analyse_scene(scene, result, engine), args.runs)
        total_ocr += ocr_ms
        total_analyser += analyser_ms
        print(f"{name:14s} OCR {ocr_ms:8.1f} ms (baseline)   analyser {analyser_ms:8.1f} ms "
              f"= {analyser_ms / ocr_ms:.3f} x OCR")
        _text, meta = analyse_scene(scene, result, engine)
        scores.append(score_tree(scene, meta))
    print(f"{'all scenes':14s} OCR {total_ocr:8.1f} ms (baseline)   analyser {total_analyser:8.1f} ms "
          f"= {total_analyser / total_ocr:.3f} x OCR")
    print()
    print(format_scores(scores, details=args.details))
    return 0


if __name__ == "__main__":
    sys.exit(main())
