#!/usr/bin/env python3
"""Threads of a process that holds the analyser, and what the OpenCV thread
count of the package's modules does to analyses run side by side.

    python3 bench/bench_threads.py [--workers N] [--rounds N] [--settings 1,2,cores]

For each setting of KESTRIX_OPENCV_THREADS ("cores" stands for one thread
per core, OpenCV's own default and the baseline of this run) a fresh
process imports kestrix.chatlens and kestrix.pixelseek, creates the page
engine, reads every scoring scene with it, then analyses all scenes with
the analyser's crop engine in N threads at once (the analyser releases the
GIL), R timed rounds after one warm-up.  It reports the thread count
(/proc/self/task) after each step, and the median wall and CPU time of a
round; the parent prints them with the ratios to the baseline.  The
settings' processes run in turn, twice over, so that a change of load hits
each of them.
"""
from __future__ import annotations

import argparse
import json
import os
import statistics
import subprocess
import sys
import threading
import time
from pathlib import Path

REPO_ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(REPO_ROOT / "tests"))
sys.path.insert(0, str(REPO_ROOT))

DEFAULT_WORKERS = 4
DEFAULT_ROUNDS = 3
DEFAULT_SETTINGS = "1,2,cores"
PASSES = 2  # each setting's process runs this many times, in turn with the others
BASELINE = "cores"
VARIABLE = "KESTRIX_OPENCV_THREADS"


def thread_count() -> int:
    return len(os.listdir("/proc/self/task"))


def cpu_seconds() -> float:
    t = os.times()
    return t.user + t.system


def measure(workers: int, rounds: int) -> dict:
    """One setting, in this process: thread counts and times."""
    threads = {"start": thread_count()}
    from kestrix import chatlens, pixelseek  # noqa: F401

    threads["import"] = thread_count()
    from rapidocr_onnxruntime import RapidOCR
    from scenes import render
    from scenes.scoring import SCORING_SCENES, analyse_scene, scoring_scene

    page_engine = RapidOCR()
    scenes = [render(scoring_scene(name)) for name in SCORING_SCENES]
    results = [page_engine(scene.rgb()) for scene in scenes]
    threads["page OCR"] = thread_count()
    crop_engine = chatlens._get_crop_ocr_engine()

    def analyse_share(first: int) -> None:
        for i in range(first, len(scenes), workers):
            analyse_scene(scenes[i], results[i], crop_engine)

    def one_round() -> tuple[float, float]:
        wall, cpu = time.perf_counter(), cpu_seconds()
        pool = [threading.Thread(target=analyse_share, args=(k,)) for k in range(workers)]
        for t in pool:
            t.start()
        for t in pool:
            t.join()
        return time.perf_counter() - wall, cpu_seconds() - cpu

    one_round()  # warm-up
    threads["analysis"] = thread_count()
    timed = [one_round() for _ in range(rounds)]
    return {"threads": threads, "wall": statistics.median(w for w, _ in timed),
            "cpu": statistics.median(c for _, c in timed)}


def run_setting(setting: str, workers: int, rounds: int) -> dict:
    env = dict(os.environ)
    env[VARIABLE] = str(os.cpu_count() or 1) if setting == BASELINE else setting
    out = subprocess.run([sys.executable, __file__, "--child", "--workers", str(workers), "--rounds", str(rounds)],
                         env=env, check=True, capture_output=True, text=True).stdout
    return json.loads(out.strip().splitlines()[-1])


def label(setting: str) -> str:
    return f"one per core ({os.cpu_count()})" if setting == BASELINE else setting


def main(argv: list[str] | None = None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--workers", type=int, default=DEFAULT_WORKERS, help="scenes analysed at once")
    parser.add_argument("--rounds", type=int, default=DEFAULT_ROUNDS, help="timed rounds per process")
    parser.add_argument("--settings", default=DEFAULT_SETTINGS,
                        help=f"OpenCV thread counts to compare, {BASELINE!r} for one per core")
    parser.add_argument("--child", action="store_true", help=argparse.SUPPRESS)
    args = parser.parse_args(argv)
    if args.workers < 1 or args.rounds < 1:
        parser.error("--workers and --rounds must be at least 1")
    if args.child:
        print(json.dumps(measure(args.workers, args.rounds)))
        return 0

    settings = [s.strip() for s in args.settings.split(",")]
    if any(s != BASELINE and not s.isdigit() for s in settings):
        parser.error(f"--settings takes whole numbers and {BASELINE!r}")
    if BASELINE not in settings:
        settings.append(BASELINE)
    runs: dict[str, list[dict]] = {s: [] for s in settings}
    for _ in range(PASSES):
        for s in settings:
            runs[s].append(run_setting(s, args.workers, args.rounds))
    base_wall = statistics.median(r["wall"] for r in runs[BASELINE])
    base_cpu = statistics.median(r["cpu"] for r in runs[BASELINE])
    print(f"{args.workers} scenes analysed at once; medians of {args.rounds} rounds x {PASSES} processes per setting")
    for s in settings:
        wall = statistics.median(r["wall"] for r in runs[s])
        cpu = statistics.median(r["cpu"] for r in runs[s])
        steps = "  ".join(f"{step} {n}" for step, n in runs[s][-1]["threads"].items())
        print(f"OpenCV threads {label(s):<20} round wall {wall * 1e3:8.0f} ms ({wall / base_wall:5.3f})"
              f"  cpu {cpu * 1e3:8.0f} ms ({cpu / base_cpu:5.3f})  threads: {steps}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
