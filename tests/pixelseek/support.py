"""Helpers of the screen-capture tests: known pixels painted on the X
screen, stand-in DXCam modules, and code run on other threads or in a fresh
interpreter."""
from __future__ import annotations

import contextlib
import subprocess
import sys
import textwrap
import threading
import time
import types
from pathlib import Path

import numpy as np

SCREEN_W, SCREEN_H = 1280, 800
HERE = Path(__file__).resolve().parent
REPO = HERE.parents[1]
# Waits for the X server and for painted windows to show; a loop that stops
# as soon as the condition holds, never a timing assertion.
READY_WAIT_S = 20.0
POLL_S = 0.02


def wait_for(condition, what: str) -> None:
    deadline = time.monotonic() + READY_WAIT_S
    while not condition():
        if time.monotonic() > deadline:
            raise RuntimeError(f"gave up waiting for {what}")
        time.sleep(POLL_S)


def scene_image(width: int, height: int, seed: int) -> np.ndarray:
    """A blue-green-red image of random pixels: every patch of it is unique."""
    return np.random.default_rng(seed).integers(0, 256, (height, width, 3), dtype=np.uint8)


@contextlib.contextmanager
def painted(bgr: np.ndarray, x: int, y: int, tmp_path: Path):
    """Shows `bgr` at (x, y) on the X screen until the block ends."""
    import mss

    h, w = bgr.shape[:2]
    ppm = tmp_path / f"paint_{x}_{y}.ppm"
    ppm.write_bytes(b"P6\n%d %d\n255\n" % (w, h) + np.ascontiguousarray(bgr[:, :, ::-1]).tobytes())
    proc = subprocess.Popen(
        [sys.executable, str(HERE / "paint_window.py"), str(x), str(y), str(ppm)],
        stdin=subprocess.PIPE,
        stdout=subprocess.PIPE,
        text=True,
    )
    try:
        assert proc.stdout.readline().strip() == "ready"
        with mss.MSS() as grabber:

            def shown():
                shot = np.asarray(grabber.grab({"left": x, "top": y, "width": w, "height": h}))
                return np.array_equal(shot[:, :, :3], bgr)

            wait_for(shown, "the painted window")
        yield
    finally:
        proc.stdin.close()
        proc.wait(timeout=10)
        proc.stdout.close()


class FakeCamera:
    """DXCam's camera as the captor uses it: grab(region=...) gives a frame
    or None; `frames` is consumed one per grab (the last one repeats)."""

    def __init__(self, frames):
        self.frames = list(frames)
        self.regions = []

    def grab(self, region=None):
        self.regions.append(region)
        frame = self.frames[0] if len(self.frames) == 1 else self.frames.pop(0)
        if isinstance(frame, Exception):
            raise frame
        return frame


def fake_dxcam(camera=None, create_error: Exception | None = None) -> types.ModuleType:
    """A stand-in `dxcam` module whose create() returns `camera`."""
    module = types.ModuleType("dxcam")
    module.created = []

    def create(output_color="RGB", **kwargs):
        module.created.append(output_color)
        if create_error is not None:
            raise create_error
        return camera

    module.create = create
    return module


def in_new_thread(fn):
    """Runs `fn` on a thread of its own (so with a captor of its own)."""
    box = {}

    def run():
        try:
            box["value"] = fn()
        except BaseException as e:  # handed back to the test's thread
            box["error"] = e

    t = threading.Thread(target=run)
    t.start()
    t.join()
    if "error" in box:
        raise box["error"]
    return box["value"]


def run_python(code: str, *, path_first=None, env=None) -> subprocess.CompletedProcess:
    """Runs `code` in a fresh interpreter against the checkout."""
    paths = ([str(path_first)] if path_first else []) + [str(REPO)]
    prologue = "import sys; sys.path[:0] = %r\n" % paths
    return subprocess.run(
        [sys.executable, "-W", "error", "-c", prologue + textwrap.dedent(code)],
        capture_output=True,
        text=True,
        env=env,
        timeout=120,
    )
