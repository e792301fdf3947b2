"""Overhead of kestrix.pixelseek against the bare libraries, on the same
images in one run.

- find_pic against cv2.matchTemplate + cv2.minMaxLoc (the opencv-python the
  host already has);
- capture_region (mss back end, which returns an owned blue-green-red
  array) against the fair baseline, a bare mss grab turned into the same
  array by cv2.cvtColor(np.asarray(grab), cv2.COLOR_BGRA2BGR), and against
  the bare grab alone and the grab turned into the array with NumPy
  (np.asarray(grab)[:, :, :3].copy());
- find_color against the NumPy mask a caller would build.

Each comparison warms both sides up, then runs rounds of four batches in
the order ours, baseline, baseline, ours, so that a burst of load or a
drift of the clock speed hits both sides alike.  A round's ratio is its two
"ours" batches over its two baseline batches; the ratio printed is the
median over the rounds, with the quartiles of the rounds' ratios beside it
as the spread.  Times are medians of the batches' mean call times.  The
garbage collector is off while a comparison runs.
Runs against $DISPLAY, or starts its own Xvfb when none is set.

Usage: python3 bench/bench_pixelseek.py [--rounds N]
"""
import argparse
import contextlib
import gc
import os
import shutil
import statistics
import subprocess
import sys
import time
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))

SCREEN = (1280, 800)
HAYSTACK = (800, 1280)   # rows, columns
TEMPLATE = (48, 64)
CAPTURE_REGION = (0, 0, 1280, 800)
SMALL_REGION = (100, 100, 200, 120)
DEFAULT_ROUNDS = 31
WARM_UP_SECONDS = 0.3    # per side, before the first round
BATCH_SECONDS = 0.01     # a batch runs about this long (at least one call)


@contextlib.contextmanager
def x_display():
    if os.environ.get("DISPLAY"):
        yield
        return
    n = next(n for n in range(120, 200) if not Path(f"/tmp/.X{n}-lock").exists())
    proc = subprocess.Popen([shutil.which("Xvfb"), f":{n}", "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24",
                             "-nolisten", "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 20
        while not Path(f"/tmp/.X11-unix/X{n}").exists():
            if time.monotonic() > deadline or proc.poll() is not None:
                raise SystemExit("Xvfb did not start")
            time.sleep(0.02)
        os.environ["DISPLAY"] = f":{n}"
        yield
    finally:
        proc.terminate()
        proc.wait()


def warm_up(fn):
    """Runs `fn` for WARM_UP_SECONDS; returns its mean call time."""
    calls, started = 0, time.perf_counter()
    while True:
        fn()
        calls += 1
        elapsed = time.perf_counter() - started
        if elapsed >= WARM_UP_SECONDS:
            return elapsed / calls


def batch_time(fn, calls):
    started = time.perf_counter()
    for _ in range(calls):
        fn()
    return (time.perf_counter() - started) / calls


def quartiles(values):
    q = statistics.quantiles(values, n=4)
    return q[0], q[2]


def report(name, ours, base, rounds):
    gc.collect()
    gc.disable()
    try:
        calls = max(1, round(BATCH_SECONDS / max(warm_up(ours), warm_up(base))))
        t_ours, t_base, ratios = [], [], []
        for _ in range(rounds):
            o1 = batch_time(ours, calls)
            b1 = batch_time(base, calls)
            b2 = batch_time(base, calls)
            o2 = batch_time(ours, calls)
            t_ours += [o1, o2]
            t_base += [b1, b2]
            ratios.append((o1 + o2) / (b1 + b2))
    finally:
        gc.enable()
    low, high = quartiles(ratios)
    print(f"{name:<52} ours {statistics.median(t_ours) * 1e3:9.3f} ms   "
          f"baseline {statistics.median(t_base) * 1e3:9.3f} ms   "
          f"ratio {statistics.median(ratios):6.3f}  (quartiles {low:.3f}..{high:.3f})")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=DEFAULT_ROUNDS)
    args = parser.parse_args()
    if args.rounds < 2:
        parser.error("--rounds must be at least 2")

    import cv2
    import mss

    from kestrix import pixelseek

    rng = np.random.default_rng(0)
    hay = rng.integers(0, 256, HAYSTACK + (3,), dtype=np.uint8)
    templ = hay[300:300 + TEMPLATE[0], 500:500 + TEMPLATE[1]].copy()

    def bare_match():
        scores = cv2.matchTemplate(hay, templ, cv2.TM_CCOEFF_NORMED)
        _, best, _, at = cv2.minMaxLoc(scores)
        return at if best >= 0.9 else None

    report("find_pic 1280x800, 64x48 template", lambda: pixelseek.find_pic(hay, templ), bare_match, args.rounds)

    with x_display():
        grabber = mss.MSS()

        def bare_grab(region):
            x, y, w, h = region
            return grabber.grab({"left": x, "top": y, "width": w, "height": h})

        def bare_grab_bgr(region):
            return np.asarray(bare_grab(region))[:, :, :3].copy()

        def bare_grab_cvt(region):
            return cv2.cvtColor(np.asarray(bare_grab(region)), cv2.COLOR_BGRA2BGR)

        for region in (CAPTURE_REGION, SMALL_REGION):
            ours = lambda r=region: pixelseek.capture_region(*r, prefer="mss")  # noqa: E731
            size = f"{region[2]}x{region[3]}"
            report(f"capture {size} vs mss grab + cv2.cvtColor (fair)", ours, lambda r=region: bare_grab_cvt(r),
                   args.rounds)
            report(f"capture {size} vs bare mss grab", ours, lambda r=region: bare_grab(r), args.rounds)
            report(f"capture {size} vs mss grab + NumPy BGR copy", ours, lambda r=region: bare_grab_bgr(r),
                   args.rounds)
        grabber.close()

    target = (17, 33, 201)  # blue, green, red; absent from the noise at these odds
    hay[790, 1270] = target

    def numpy_first_match():
        diff = np.abs(hay.astype(np.int16) - np.array(target, np.int16))
        ys, xs = np.nonzero((diff <= 0).all(axis=2))
        return (int(xs[0]), int(ys[0])) if len(xs) else None

    report("find_color (match near the end)", lambda: pixelseek.find_color(hay, (201, 33, 17)),
           numpy_first_match, args.rounds)
    hay[5, 5] = target
    report("find_color (match near the start)", lambda: pixelseek.find_color(hay, (201, 33, 17)),
           numpy_first_match, args.rounds)


if __name__ == "__main__":
    main()
