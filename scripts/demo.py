"""Main job: analyse a chat screenshot and print its pseudo control tree.

    python3 scripts/demo.py [screenshot.png] [--origin X Y] [--mode auto|message|session]

Without a file it renders the project's demo chat scene.  The real OCR
engine reads the screenshot; the analyser turns image and rows into the
tree.  Parts of the analyser that are not built yet are reported as such,
and the job prints what exists.
"""
from __future__ import annotations

import argparse
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT))
sys.path.insert(0, str(ROOT / "tests"))


def load_screenshot(path: str | None):
    from PIL import Image
    if path:
        return Image.open(path).convert("RGB"), f"file {path}"
    from scenes.library import render_demo_scene
    image, _truth = render_demo_scene()
    return image, "rendered demo chat scene"


def run_ocr(image):
    import numpy as np
    from rapidocr_onnxruntime import RapidOCR
    engine = RapidOCR()
    started = time.perf_counter()
    rows, _elapsed = engine(np.asarray(image))
    return rows or [], (time.perf_counter() - started) * 1000.0


def meta_summary(meta: dict, analyser_ms: float, ocr_ms: float) -> list[str]:
    """A few lines on the meta record: what was decided and where the time went."""
    kinds: dict[str, int] = {}
    for it in meta.get("items", []):
        kinds[it.kind] = kinds.get(it.kind, 0) + 1
    perf = ", ".join(f"{k}={v:.0f}" for k, v in meta.get("perf", {}).items())
    return [
        f"mode={meta.get('mode')} items={meta.get('item_count')} (of {len(meta.get('items', []))}, "
        f"sender rows hidden) boxes={meta.get('box_count')} list_rect={meta.get('list_rect')}",
        "kinds: " + (", ".join(f"{k}={n}" for k, n in sorted(kinds.items())) or "none"),
        f"perf (ms): {perf}",
        f"OCR {ocr_ms:.0f} ms, analyser {analyser_ms:.0f} ms",
    ]


def print_tree(image, rows, origin, mode, ocr_ms) -> bool:
    from kestrix import chatlens
    try:
        # Crops are read by the analyser's own crop engine: the page engine's
        # detector would blow every small crop up to page size.
        crop_engine = chatlens._get_crop_ocr_engine()
        started = time.perf_counter()
        text, meta = chatlens.build_pseudo_tree(image, rows, mode=mode, origin=origin,
                                                ocr_engine=crop_engine)
    except (NotImplementedError, RuntimeError) as e:
        if "not built yet" not in str(e):
            raise
        print(f"pseudo tree: not available yet ({e})")
        return False
    analyser_ms = (time.perf_counter() - started) * 1000.0
    print(text)
    print()
    for line in meta_summary(meta, analyser_ms, ocr_ms):
        print(line)
    return True


def print_boxes(rows) -> None:
    from kestrix import chatlens
    try:
        boxes = chatlens.parse_rapidocr_result(rows)
    except NotImplementedError:
        print("OCR rows (the analyser's intake is not built yet):")
        for points, text, score in rows:
            print(f"  {text!r} score={score:.3f} at {points[0]}")
        return
    print("OCR lines:")
    for b in boxes:
        print(f"  {b.text!r} ({b.x1:.0f}, {b.y1:.0f}, {b.x2:.0f}, {b.y2:.0f}) score={b.score:.3f}")


def main(argv=None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("screenshot", nargs="?", help="a PNG/JPEG screenshot of the chat window")
    parser.add_argument("--origin", nargs=2, type=int, default=(0, 0), metavar=("X", "Y"),
                        help="screen position of the screenshot's top-left corner")
    parser.add_argument("--mode", default="auto", choices=("auto", "message", "session"))
    args = parser.parse_args(argv)

    image, source = load_screenshot(args.screenshot)
    print(f"screenshot: {source}, {image.width}x{image.height}")
    rows, ocr_ms = run_ocr(image)
    print(f"OCR: {len(rows)} text lines in {ocr_ms:.0f} ms")
    print()
    if not print_tree(image, rows, tuple(args.origin), args.mode, ocr_ms):
        print_boxes(rows)
    return 0


if __name__ == "__main__":
    sys.exit(main())
