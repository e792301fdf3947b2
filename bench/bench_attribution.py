#!/usr/bin/env python3
"""Times the file-card detector and the sender passes on a rendered group chat.

    python3 bench/bench_attribution.py [--runs N] [--repeat K]

The file-card detector is timed against the same steps written with NumPy
and OpenCV's Python API (the reference), the sender passes against the OCR
engine on the same screenshot; each is printed as a ratio of its baseline
measured in this run.  `--repeat` stacks the chat K times into one long item
list to show how the sender passes grow with the list.
"""
from __future__ import annotations

import argparse
import sys
import time
from pathlib import Path

REPO_ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(REPO_ROOT / "tests"))
sys.path.insert(0, str(REPO_ROOT))

import cv2  # noqa: E402
import numpy as np  # noqa: E402

import kestrix.chatlens as cl  # noqa: E402
from bench_analyser import median_ms  # noqa: E402
from scenes import render_library_scene  # noqa: E402


def reference_detector(bgr: np.ndarray) -> list:
    """The detector's steps with NumPy arrays and OpenCV's Python API."""
    h, w = bgr.shape[:2]
    e = max(w // 40, 2)
    samples = [bgr[r, c].astype(np.float64) for r in (2, h // 2, max(h - 3, 0)) for c in (2, w // 2, max(w - 3, 0))]
    samples += [bgr[:, :e].reshape(-1, 3).mean(axis=0), bgr[:, w - e:].reshape(-1, 3).mean(axis=0)]
    bg = np.median(np.array(samples), axis=0).astype(np.float32)
    diff = np.abs(bgr.astype(np.float32) - bg).sum(axis=2)
    mask = np.zeros((h, w), np.uint8)
    mask[diff > 10] = 255
    mask[diff > 100] = 0
    closed = cv2.morphologyEx(mask, cv2.MORPH_CLOSE, cv2.getStructuringElement(cv2.MORPH_RECT, (5, 5)), iterations=2)
    contours, _ = cv2.findContours(closed, cv2.RETR_EXTERNAL, cv2.CHAIN_APPROX_SIMPLE)
    return [cv2.boundingRect(c) for c in contours]


def ocr_boxes(rows) -> list:
    out = []
    for corners, text, score in rows:
        xs, ys = [p[0] for p in corners], [p[1] for p in corners]
        out.append(cl.OcrBox(text, float(score), float(min(xs)), float(min(ys)), float(max(xs)), float(max(ys))))
    return out


def stacked(items, boxes, height, repeat):
    """The chat's items and boxes repeated `repeat` times, one screen below the other."""
    all_items, all_boxes = [], []
    for k in range(repeat):
        dy = k * height
        for it in items:
            x1, y1, x2, y2 = it.rect
            all_items.append(cl.PseudoItem(it.name, it.class_name, it.aid, it.side, (x1, y1 + dy, x2, y2 + dy),
                                           it.selected, it.kind, dict(it.extras)))
        all_boxes += [cl.OcrBox(b.text, b.score, b.x1, b.y1 + dy, b.x2, b.y2 + dy) for b in boxes]
    return all_items, all_boxes


def sender_passes(items, boxes, origin, img_w, bgr):
    items = cl._inject_sender_rows_from_ocr_boxes(items, boxes, origin=origin, img_w=img_w, image_bgr=bgr)
    items = cl._attach_sender_labels(items)
    items = cl._backfill_sender_from_labels(items, boxes=boxes, origin=origin, img_w=img_w)
    return cl._backfill_sender_from_ocr_boxes(items, boxes, origin=origin, img_w=img_w)


def main(argv=None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--repeat", type=int, default=4)
    args = parser.parse_args(argv)
    from rapidocr_onnxruntime import RapidOCR

    scene = render_library_scene("group")
    bgr, rgb = scene.bgr(), scene.rgb()
    engine = RapidOCR()
    rows, _ = engine(rgb)
    time.sleep(1.0)      # let the engine's threads settle before timing anything else
    boxes = ocr_boxes(rows)
    items = [cl.PseudoItem(t.text + " ", "Vodizu::ChatTextItemView", "", t.side, t.rect, False, t.kind, {})
             for t in scene.truth if t.kind != "sender"]
    print(f"scene {scene.key}: {scene.width}x{scene.height} px, {len(items)} items, {len(boxes)} OCR lines")

    ref_ms = median_ms(lambda: reference_detector(bgr), args.runs)
    det_ms = median_ms(lambda: cl._detect_file_card_rects(bgr, img_w=scene.width), args.runs)
    print(f"  detector, NumPy/OpenCV reference: {ref_ms:8.2f} ms  (baseline)")
    print(f"  _detect_file_card_rects:          {det_ms:8.2f} ms  = {det_ms / ref_ms:.3f} x reference")

    one_ms = median_ms(lambda: sender_passes(items, boxes, scene.origin, scene.width, bgr), args.runs)
    many_items, many_boxes = stacked(items, boxes, scene.height, args.repeat)
    many_ms = median_ms(lambda: sender_passes(many_items, many_boxes, scene.origin, scene.width, bgr), args.runs)
    # The engine last: its thread pool stays busy for a while after each call.
    ocr_ms = median_ms(lambda: engine(rgb), max(3, args.runs // 3))
    print(f"  OCR engine, whole image:          {ocr_ms:8.2f} ms  (baseline)")
    print(f"  sender passes, one screen:        {one_ms:8.2f} ms  = {one_ms / ocr_ms:.4f} x OCR")
    print(f"  sender passes, {args.repeat} screens stacked:  {many_ms:8.2f} ms  = {many_ms / one_ms:.2f} x one screen")
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
