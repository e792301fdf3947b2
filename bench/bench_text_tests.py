#!/usr/bin/env python3
"""Times the analyser's shared text tests against one Python regex match on the same texts.

    python3 bench/bench_text_tests.py [--runs N]

The texts are the real OCR engine's lines of every library chat scene plus
typical nickname, file and time texts.  For each test the script prints the
time of one pass over all texts, and that time as a ratio of a baseline
measured in this run: one `re.match` of the external-contact sender pattern
per text in Python.  The sender tests answer several questions of a text
(normal form, repairs, reject words, label forms), so a ratio of a few units
means a test costs a few plain regex matches.
"""
from __future__ import annotations

import argparse
import re
import sys
from pathlib import Path

REPO_ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(REPO_ROOT / "tests"))
sys.path.insert(0, str(REPO_ROOT))

import kestrix.chatlens as cl  # noqa: E402
from scenes import library_names, render_library_scene  # noqa: E402

from bench_analyser import median_ms  # noqa: E402  (this folder is the script's own)

EXTRA_TEXTS = (
    "张三 @ 微信", "张三@港信", "李强 @ 星河科技有限公司", "Qorel信", "我相信", "周六下午我在的@某人",
    "key.tx 29B key.txt", "报价单2024.xlsx 25.6K", "昨天 10：30", "星期—", "3条新消息", "好的，明天见",
    "你好 张三@微信 在吗", "1920×1080", "@甲 @乙",
)
TESTS = ("_looks_like_sender_label", "_is_wechat_at_sender_name", "_is_wechat_at_sender_ocr_line",
         "_reject_as_sender_label", "_is_time_text", "_is_file_size_token", "_looks_like_filename",
         "_normalize_wechat_at_sender_text", "_is_chat_scroll_badge_text")


def corpus() -> list[str]:
    from rapidocr_onnxruntime import RapidOCR
    engine = RapidOCR()
    texts = list(EXTRA_TEXTS)
    for name in library_names():
        scene = render_library_scene(name)
        rows, _ = engine(scene.rgb())
        texts.extend(b.text for b in cl.parse_rapidocr_result(rows))
    return texts


def main(argv: list[str] | None = None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=20, help="timed passes per test (default 20)")
    args = parser.parse_args(argv)
    texts = corpus()
    pattern = re.compile(cl._WECHAT_AT_SENDER_RE.pattern)
    baseline = median_ms(lambda: [pattern.match(t) for t in texts], args.runs)
    print(f"{len(texts)} texts; baseline (one Python re.match per text): {baseline:8.3f} ms")
    for name in TESTS:
        fn = getattr(cl, name)
        ms = median_ms(lambda: [fn(t) for t in texts], args.runs)
        print(f"  {name:36s} {ms:8.3f} ms = {ms / baseline:6.2f} x baseline")
    return 0


if __name__ == "__main__":
    sys.exit(main())
