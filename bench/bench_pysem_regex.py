#!/usr/bin/env python3
"""Times kx::py::Regex (through kestrix._pysem) against Python's re on chat text.

    python3 bench/bench_pysem_regex.py [--runs N] [--lines N]

For the analyser's kinds of pattern, runs search over many short OCR-like
lines (the analyser's use) and finditer over one long text, with both
engines, and prints the C++ time as a ratio of re's time measured in this
run (below 1.0: faster).  The C++ figures include the binding's conversion
of every str argument.
"""
from __future__ import annotations

import argparse
import re
import statistics
import sys
import time
from pathlib import Path

REPO_ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(REPO_ROOT / "tests" / "common"))
sys.path.insert(0, str(REPO_ROOT))

from kestrix import _pysem  # noqa: E402
from pysem_corpus import make_corpus  # noqa: E402

PATTERNS = [
    (r"^\d{1,2}:\d{2}$", 0),
    (r"\.(mp4|mov|avi|mkv|pdf|docx?|xlsx?|pptx?|txt|zip|rar|7z|png|jpe?g|gif|webp|csv|json|xml|html?)\b", re.I),
    (r"^[\u4e00-\u9fff\w\-·.\s]{1,22}\s*@\s*微信\s*$", 0),
    (r"(.+?\.(?:pptx?|xlsx?|docx?|pdf|mp4|txt|zip|rar|7z|png|jpe?g|gif|webp|csv|md))(?:\s+\w)?\s+([\d.]+\s*(?:[KMG]B?|B))", re.I),
    (r"\s+", 0),
]


def median_ms(fn, runs: int) -> float:
    fn()
    times = []
    for _ in range(runs):
        t0 = time.perf_counter()
        fn()
        times.append((time.perf_counter() - t0) * 1000.0)
    return statistics.median(times)


def main() -> None:
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--lines", type=int, default=3000)
    args = ap.parse_args()
    lines = make_corpus(args.lines, seed=3)
    long_text = "\n".join(lines)
    print(f"{'pattern':44} {'search/line':>12} {'finditer/long':>14}")
    for pattern, flags in PATTERNS:
        ours, theirs = _pysem.Regex(pattern, flags), re.compile(pattern, flags)
        search_ours = median_ms(lambda: [ours.search(s) for s in lines], args.runs)
        search_re = median_ms(lambda: [theirs.search(s) for s in lines], args.runs)
        iter_ours = median_ms(lambda: ours.finditer(long_text), args.runs)
        iter_re = median_ms(lambda: list(theirs.finditer(long_text)), args.runs)
        print(f"{pattern[:44]:44} {search_ours / search_re:12.2f} {iter_ours / iter_re:14.2f}")


if __name__ == "__main__":
    main()
