#!/usr/bin/env python3
"""Peak memory and time of the analyser on large and noisy screenshots,
against the same for a normal chat screenshot measured in this run.

    python3 bench/bench_large_screenshots.py [--size 4000] [--noise 1280]

Each case runs in a fresh interpreter, so that its peak resident memory is
its own: the peak above the memory held before the call is printed as a
multiple of the screenshot's own bytes, the time as a ratio of the normal
screenshot's.  Cases: the normal library chat with the real OCR engine's
rows; a SIZE x SIZE screenshot made of that chat tiled; random noise of
NOISE x NOISE pixels without OCR rows.  Both analysers run on each:
`build_pseudo_tree` (mode "message"; also without the module's crop OCR
engine, which shows the analyser's own work) and `build_ocr_flat_tree`.
"""
from __future__ import annotations

import argparse
import json
import subprocess
import sys
import textwrap
from pathlib import Path

REPO_ROOT = Path(__file__).resolve().parent.parent

CHILD = textwrap.dedent("""
    import json, resource, sys, time
    sys.path[:0] = [{tests!r}, {repo!r}]
    import numpy as np
    from PIL import Image
    import kestrix.chatlens as cl

    case, size, entry = {case!r}, {size!r}, {entry!r}
    if entry.endswith("-no-crop-ocr"):
        cl._crop_ocr_engine = False  # as after a failed engine start: the analyser's own work only
    if case == "noise":
        rgb = np.random.default_rng(7).integers(0, 256, (size, size, 3), np.uint8)
        rows = []
    else:
        from scenes import render_library_scene
        from scenes.ocr_cache import SceneOcr, default_cache_dir
        from rapidocr_onnxruntime import RapidOCR
        from pathlib import Path
        scene = render_library_scene("media")
        rows = SceneOcr(RapidOCR(), default_cache_dir(Path({repo!r}))).rows(scene)
        rgb = scene.rgb()
        if case == "large":
            reps = (-(-size // rgb.shape[0]), -(-size // rgb.shape[1]), 1)
            rgb = np.ascontiguousarray(np.tile(rgb, reps)[:size, :size])
    image = Image.fromarray(rgb)
    before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    start = time.perf_counter()
    if entry.startswith("pseudo"):
        text, meta = cl.build_pseudo_tree(image, rows, mode="message")
    else:
        text, meta = cl.build_ocr_flat_tree(rows, image_obj=image)
    seconds = time.perf_counter() - start
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss - before
    print(json.dumps({{"seconds": seconds, "peak_kib": peak, "input_kib": rgb.nbytes / 1024,
                      "items": meta["item_count"], "shape": list(rgb.shape)}}))
""")


def run_case(case: str, size: int, entry: str) -> dict:
    code = CHILD.format(tests=str(REPO_ROOT / "tests"), repo=str(REPO_ROOT), case=case, size=size, entry=entry)
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True)
    if done.returncode != 0:
        raise SystemExit(f"{case}/{entry} failed:\n{done.stderr[-3000:]}")
    return json.loads(done.stdout.strip().splitlines()[-1])


def main(argv: list[str] | None = None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--size", type=int, default=4000, help="side of the large screenshot (default 4000)")
    parser.add_argument("--noise", type=int, default=1280, help="side of the noise screenshot (default 1280)")
    args = parser.parse_args(argv)
    titles = {"pseudo": "build_pseudo_tree", "pseudo-no-crop-ocr": "build_pseudo_tree without crop OCR",
              "flat": "build_ocr_flat_tree"}
    for entry, title in titles.items():
        print(f"{title}:")
        normal = run_case("normal", 0, entry)
        for label, case, size in (("normal", "normal", 0), (f"{args.size}x{args.size}", "large", args.size),
                                  (f"noise {args.noise}x{args.noise}", "noise", args.noise)):
            r = normal if case == "normal" else run_case(case, size, entry)
            h, w = r["shape"][:2]
            print(f"  {label:>18} ({w}x{h}): {r['seconds'] * 1000:9.1f} ms = {r['seconds'] / normal['seconds']:7.2f}"
                  f" x normal; peak +{r['peak_kib'] / 1024:8.1f} MiB = {r['peak_kib'] / r['input_kib']:5.2f} x input;"
                  f" {r['items']} items")
    return 0


if __name__ == "__main__":
    sys.exit(main())
