"""The thread count of the OpenCV that the extension modules link, as the
first module to load sets it: the caller's KESTRIX_OPENCV_THREADS, else
OMP_NUM_THREADS, else two threads; at most one per core whichever way."""
import os
import subprocess
import sys
import textwrap
from pathlib import Path

import pytest

REPO = Path(__file__).resolve().parents[2]

# Reads cv::getNumThreads() of the OpenCV library that the module loaded
# (the host's cv2 carries a build of its own and is not asked).
PROBE = """
import ctypes, sys
sys.path.insert(0, {repo!r})
import {module}
paths = {{line.split()[-1] for line in open("/proc/self/maps") if "libopencv_core.so" in line}}
assert len(paths) == 1, paths
print(ctypes.CDLL(paths.pop())._ZN2cv13getNumThreadsEv())
"""


def opencv_threads_after_import(module: str, **settings: str) -> int:
    env = {k: v for k, v in os.environ.items() if k not in ("KESTRIX_OPENCV_THREADS", "OMP_NUM_THREADS")}
    env.update(settings)
    code = textwrap.dedent(PROBE.format(repo=str(REPO), module=module))
    out = subprocess.run([sys.executable, "-c", code], env=env, capture_output=True, text=True, timeout=120)
    assert out.returncode == 0, out.stderr
    return int(out.stdout.split()[-1])


CORES = os.cpu_count() or 1
DEFAULT = min(2, CORES)


@pytest.mark.parametrize(
    "settings, expected",
    [
        ({}, DEFAULT),
        ({"KESTRIX_OPENCV_THREADS": "1"}, 1),
        ({"KESTRIX_OPENCV_THREADS": " 0 "}, 1),  # 0 and 1 alike: no workers
        ({"OMP_NUM_THREADS": "1"}, 1),
        ({"KESTRIX_OPENCV_THREADS": "3", "OMP_NUM_THREADS": "1"}, min(3, CORES)),  # the package's own setting first
        ({"KESTRIX_OPENCV_THREADS": "many", "OMP_NUM_THREADS": "1"}, 1),  # no number: unset
        ({"KESTRIX_OPENCV_THREADS": "-2"}, DEFAULT),
        ({"OMP_NUM_THREADS": "4,2"}, DEFAULT),  # a nested list is no single count
        # more than the cores: one per core
        ({"KESTRIX_OPENCV_THREADS": "100000"}, CORES),
        ({"KESTRIX_OPENCV_THREADS": "2147483647"}, CORES),
        ({"OMP_NUM_THREADS": "2147483647"}, CORES),
    ],
)
def test_the_first_module_sizes_opencv_threads(settings, expected):
    assert opencv_threads_after_import("kestrix.chatlens", **settings) == expected


def test_pixelseek_sizes_them_as_well():
    assert opencv_threads_after_import("kestrix.pixelseek") == DEFAULT
    assert opencv_threads_after_import("kestrix.pixelseek", KESTRIX_OPENCV_THREADS="1") == 1


# An analysis whose pixel work runs on OpenCV's threads, then a normal exit.
ANALYSIS = """
import sys
sys.path[:0] = [{repo!r}, {tests!r}]
import numpy as np
from kestrix import chatlens as cl
from scenes import demo_scene, render
from scenes.scoring import perfect_rows
scene = render(demo_scene())
text, meta = cl.build_pseudo_tree(scene.image, perfect_rows(scene), origin=scene.origin,
                                  ocr_engine=lambda image, **options: ([], 0.0))
print(len(meta["items"]))
"""


@pytest.mark.parametrize("variable", ["KESTRIX_OPENCV_THREADS", "OMP_NUM_THREADS"])
@pytest.mark.parametrize("value", ["100000", "2147483647"])
def test_a_count_beyond_the_cores_analyses_and_exits_cleanly(variable, value):
    env = {k: v for k, v in os.environ.items() if k not in ("KESTRIX_OPENCV_THREADS", "OMP_NUM_THREADS")}
    env[variable] = value
    code = textwrap.dedent(ANALYSIS.format(repo=str(REPO), tests=str(REPO / "tests")))
    out = subprocess.run([sys.executable, "-c", code], env=env, capture_output=True, text=True, timeout=120)
    assert out.returncode == 0, out.stderr[-2000:]
    assert int(out.stdout.split()[-1]) > 0
