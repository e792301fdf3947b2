#!/usr/bin/env python3
"""Times the crop-reading passes of the message clean-up against whole-image OCR of the same scene.

    python3 bench/bench_crop_reads.py [--runs N] [--copies K]

Renders the media chat, times the real OCR engine on the whole screenshot
(the baseline), then times the picture-to-video pass (corner crops of every
picture) and the crop OCR of truncated text bubbles, each on the scene's own
items and on the same items repeated K times.  Within one call a crop is read
once, so the repeated lists cost about what the plain ones cost; the ratios
against the baseline show what the crop reads add to an analysis.
"""
from __future__ import annotations

import argparse
import sys
from pathlib import Path

REPO_ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(REPO_ROOT / "tests"))
sys.path.insert(0, str(REPO_ROOT))

from bench_analyser import median_ms  # noqa: E402
from scenes import render_library_scene  # noqa: E402


def scene_items(cl, scene, boxes):
    """The scene's pictures and received text lines, as the list analysis would hand them over."""
    items = [cl.PseudoItem(name="图片", class_name="Vodizu::ChatBubbleReferItemView", side="left",
                           rect=scene.local_rect(t), kind="image") for t in scene.of_kind("image", "video")]
    for b in boxes:
        items.append(cl.PseudoItem(name=b.text + "字" * 6, class_name="Vodizu::ChatTextItemView", side="left",
                                   rect=(int(b.x1), int(b.y1), int(b.x2) + 200, int(b.y2)), kind="message"))
    return items


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--copies", type=int, default=4)
    args = parser.parse_args()

    import kestrix.chatlens as cl
    from rapidocr_onnxruntime import RapidOCR

    engine = RapidOCR()
    scene = render_library_scene("media")
    bgr, rgb = scene.bgr(), scene.rgb()
    boxes = cl.parse_rapidocr_result(engine(rgb)[0])
    items = scene_items(cl, scene, boxes)
    print(f"scene {scene.key}: {scene.width}x{scene.height} px, {len(items)} items")
    base = median_ms(lambda: engine(rgb), args.runs)
    print(f"  ocr (RapidOCR, whole image):          {base:9.1f} ms  (baseline)")
    passes = {
        "pictures to videos (corner probes)": lambda xs: cl._reclassify_images_with_embedded_duration(
            xs, [], origin=(0, 0), img_w=scene.width, image_bgr=bgr, ocr_engine=engine),
        "truncated bubbles (crop OCR)": lambda xs: cl._refine_text_items_with_crop_ocr(
            xs, image_bgr=bgr, origin=(0, 0), ocr_engine=engine),
    }
    for label, run in passes.items():
        once = median_ms(lambda: run(items), args.runs)
        repeated = median_ms(lambda: run(items * args.copies), args.runs)
        print(f"  {label:38s} {once:9.1f} ms  {once / base:6.2f}x baseline;"
              f"  items x{args.copies}: {repeated / base:6.2f}x")


if __name__ == "__main__":
    main()
