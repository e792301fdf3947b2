#!/usr/bin/env python3
"""Times the quote-bar detector against a NumPy rendering of the same rules.

    python3 bench/bench_quote_bar.py [--runs N]

Renders a chat with quote replies, then times one detector call per message
bubble and per probe rect (the calls one analysis makes for its items), both
with `kestrix.chatlens._detect_quote_vertical_bar` and with a vectorised
NumPy version of the rules measured in the same run, and prints the ratio.
It also times the quote-reply normalisation pass over the same items.
"""
from __future__ import annotations

import argparse
import sys
from pathlib import Path

import numpy as np

REPO_ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(REPO_ROOT / "tests" / "chatlens"))
sys.path.insert(0, str(REPO_ROOT / "tests"))
sys.path.insert(0, str(REPO_ROOT))

from bench_analyser import median_ms  # noqa: E402
from kestrix import chatlens as cl  # noqa: E402
from quote_scene import numpy_bubble_background, probe_geometry  # noqa: E402
from scenes import ChatScene, Picture, Quote, Text, render  # noqa: E402


def numpy_detect(bgr: np.ndarray, rect) -> tuple | None:
    """The detector's rules with NumPy masks (inset panel left out: the
    baseline only needs to do comparable work)."""
    geometry = probe_geometry(bgr, rect)
    if geometry is None:
        return None
    x1, y1, patch, ys, ye, xe = geometry
    bg = numpy_bubble_background(patch)
    band = patch[ys:ye, 2:xe].astype(np.int32)
    d = np.abs(band - bg).sum(axis=2)
    b, g, r = band[..., 0], band[..., 1], band[..., 2]
    mask = ((d >= 15) & (d <= 110) & (np.abs(r - g) <= 25) & (np.abs(g - b) <= 25)
            & (b <= bg[0] + 2) & (g <= bg[1] + 2) & (r <= bg[2] + 2))
    counts = mask.sum(axis=0)
    if counts.max(initial=0) == 0:
        return None
    col = int(np.argmax(counts))
    return (x1 + 2 + col, counts[col] / (ye - ys))


def scene():
    entries = []
    for i in range(4):
        entries += [Text("left", "今天下午三点开会请准时参加"), Quote("left", "我准时到", "项目助理", "明天下午三点在三楼会议室开会"),
                    Picture("left", seed=i), Quote("right", "收到了谢谢", "店长", "已经发货了请注意查收")]
    return render(ChatScene(entries=tuple(entries), origin=(100, 50), key="bench-quotes"))


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=20)
    args = parser.parse_args()

    rendered = scene()
    bgr = rendered.bgr()
    rects = []
    for truth in rendered.truth:
        x1, y1, x2, y2 = rendered.local_rect(truth)
        rects += [(x1, y1, x2, y2), (x1, y1, x2, y1 + max(int((y2 - y1) * 0.65), 48)), (x1, y1, x2, y1 + 100)]
    items = [cl.PseudoItem(name=t.text + " ", class_name="", side=t.side, rect=t.rect, kind=t.kind)
             for t in rendered.truth]

    cpp = median_ms(lambda: [cl._detect_quote_vertical_bar(bgr, r) for r in rects], args.runs)
    ref = median_ms(lambda: [numpy_detect(bgr, r) for r in rects], args.runs)
    norm = median_ms(lambda: cl._normalize_quote_reply_items(items, image_bgr=bgr, origin=rendered.origin), args.runs)
    print(f"scene {rendered.width}x{rendered.height}, {len(rects)} detector calls, {len(items)} items")
    print(f"  NumPy rules (baseline)        {ref:8.2f} ms")
    print(f"  _detect_quote_vertical_bar    {cpp:8.2f} ms   ratio {cpp / ref:6.3f}")
    print(f"  _normalize_quote_reply_items  {norm:8.2f} ms   ratio {norm / ref:6.3f}")
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
