"""Renders scenes to files, or sums up the spread of the whole set.

    python3 tests/blindscenes/render_cli.py --seed 7001 --seed 7002 --save DIR
    python3 tests/blindscenes/render_cli.py --summary
"""
from __future__ import annotations

import argparse
import dataclasses
import json
import sys
from collections import Counter
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))

from blindscenes import BLIND_SEEDS, render_blind  # noqa: E402

SUMMARY_KEYS = ("kind", "scale", "font", "palette", "jpeg")


def scene_json(scene) -> dict:
    return {
        "key": scene.key, "origin": list(scene.origin), "info": scene.info,
        "truth": [dataclasses.asdict(t) for t in scene.truth],
        "rows": [dataclasses.asdict(r) for r in scene.rows],
        "dropped": [dataclasses.asdict(t) for t in scene.dropped],
    }


def save(seeds, folder: Path) -> None:
    folder.mkdir(parents=True, exist_ok=True)
    for seed in seeds:
        scene = render_blind(seed)
        scene.image.save(folder / f"{scene.key}.png")
        (folder / f"{scene.key}.json").write_text(json.dumps(scene_json(scene), ensure_ascii=False, indent=1),
                                                  encoding="utf-8")
        print(f"{scene.key}: {scene.info['kind']} {scene.info['width']}x{scene.info['height']} "
              f"at {scene.info['scale']}, {len(scene.truth)} items, {len(scene.rows)} rows")


def summary(scenes) -> dict[str, Counter]:
    """Counts per kind of scene, scale, font, palette, JPEG and item kind."""
    counts = {key: Counter() for key in SUMMARY_KEYS + ("items", "forms", "views")}
    for scene in scenes:
        for key in SUMMARY_KEYS:
            value = scene.info[key]
            counts[key]["none" if value is None and key == "jpeg" else value] += 1
        for item in scene.truth:
            counts["items"][item.kind] += 1
            if "form" in item.extras:
                counts["forms"][item.extras["form"]] += 1
        counts["views"]["cut items" if scene.dropped else "nothing cut away"] += 1
    return counts


def print_summary(counts: dict[str, Counter]) -> None:
    for key, counter in counts.items():
        if key == "jpeg":
            jpeg = sum(n for value, n in counter.items() if value != "none")
            print(f"jpeg: {jpeg} of {jpeg + counter['none']} (qualities {sorted(v for v in counter if v != 'none')})")
            continue
        counted = ", ".join(f"{value}: {n}" for value, n in sorted(counter.items(), key=lambda kv: str(kv[0])))
        print(f"{key}: {counted}")


def main(argv=None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seed", type=int, action="append", default=[], help="seed to render (repeatable)")
    parser.add_argument("--save", type=Path, help="folder for PNG and JSON of each seed")
    parser.add_argument("--summary", action="store_true", help="print the spread over all seeds")
    args = parser.parse_args(argv)
    if not args.summary and not (args.seed and args.save):
        parser.error("give --seed N ... --save DIR, or --summary")
    if args.seed and args.save:
        save(args.seed, args.save)
    if args.summary:
        print_summary(summary(render_blind(seed) for seed in BLIND_SEEDS))
    return 0


if __name__ == "__main__":
    sys.exit(main())
