"""The threads of the message list's pixel stage: helpers started on first
use and kept for every later analysis, on one thread after another or on
many at once, never at import; none at all where OpenCV runs every call on
the caller's thread. Each case runs in a fresh interpreter, which ends
normally with its helpers still there (they are joined at exit)."""
from __future__ import annotations

import json
import os
import subprocess
import sys
import textwrap
from pathlib import Path

import pytest

REPO = Path(__file__).resolve().parents[2]

# The threads of the process (/proc/self/task) around the import, after a
# first analysis, and every thread seen while analysing threads run side by
# side; crop reads are made on the analysing thread, so that the pixel
# stage is the only part of an analysis that could start a thread.
PROBE = """
import json, os, sys, threading
sys.path[:0] = [{repo!r}, {tests!r}]

def threads():
    return set(os.listdir("/proc/self/task"))

def named(tids):
    out = []
    for tid in tids:
        try:
            with open(f"/proc/self/task/{{tid}}/comm") as f:
                out.append(f.read().strip())
        except OSError:
            pass
    return out

import numpy, cv2
before_import = threads()
from kestrix import chatlens as cl
after_import = threads()
from scenes import demo_scene, render
from scenes.scoring import perfect_rows

scene = render(demo_scene())
rows = perfect_rows(scene)

def analyse():
    return cl.build_pseudo_tree(scene.image, rows, origin=scene.origin, ocr_engine=lambda image, **o: ([], 0.0))[0]

first = analyse()
settled = threads()
seen, trees, done = set(), [], threading.Event()

def watch():
    while not done.is_set():
        seen.update(threads())

def work():
    for _ in range({rounds}):
        trees.append(analyse())

watcher = threading.Thread(target=watch)
workers = [threading.Thread(target=work) for _ in range({workers})]
watcher.start()
for t in workers:
    t.start()
for t in workers:
    t.join()
done.set()
watcher.join()
own = {{str(t.native_id) for t in workers + [watcher]}}
print(json.dumps({{
    "started_at_import": sorted(after_import - before_import),
    "helpers": len([n for n in named(settled) if n == "kestrix-helper"]),
    "started_later": sorted(seen - settled - own),
    "trees": sorted(set(trees) | {{first}}),
}}))
"""


def run_probe(*, workers: int, rounds: int, **settings: str) -> dict:
    code = textwrap.dedent(PROBE.format(repo=str(REPO), tests=str(REPO / "tests"), workers=workers, rounds=rounds))
    env = {k: v for k, v in os.environ.items() if k not in ("KESTRIX_OPENCV_THREADS", "OMP_NUM_THREADS")}
    env.update(KESTRIX_CROP_READS="one-by-one", **settings)
    done = subprocess.run([sys.executable, "-c", code], env=env, capture_output=True, text=True, timeout=300)
    assert done.returncode == 0, done.stderr[-2000:]
    return json.loads(done.stdout.splitlines()[-1])


@pytest.fixture(scope="module")
def serial_tree():
    serial = run_probe(workers=1, rounds=2, KESTRIX_OPENCV_THREADS="1")
    assert serial["helpers"] == 0 and serial["started_later"] == []  # the analysing thread alone
    assert len(serial["trees"]) == 1
    return serial["trees"][0]


@pytest.mark.skipif(not Path("/proc/self/task").exists(), reason="lists the threads in /proc")
@pytest.mark.parametrize("workers, rounds", [(1, 40), (16, 10)])
def test_the_stage_keeps_its_helpers_across_analyses(workers, rounds, serial_tree):
    out = run_probe(workers=workers, rounds=rounds)
    assert out["started_at_import"] == []
    assert out["helpers"] > 0  # started by the first analysis ...
    assert out["started_later"] == []  # ... and the only ones, however many analyses run at once
    assert out["trees"] == [serial_tree]
