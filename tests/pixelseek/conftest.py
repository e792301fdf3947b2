"""Fixtures for the screen-capture tests: a real X server (Xvfb) for the
session, windows that paint known pixels on it, and stand-in capture
libraries for DXCam, which exists only on Windows."""
from __future__ import annotations

import contextlib
import os
import shutil
import subprocess
import sys
import time
import types
from pathlib import Path

import numpy as np
import pytest

SCREEN_W, SCREEN_H = 1280, 800
HERE = Path(__file__).resolve().parent
# Waits for the X server and for painted windows to show; a loop that stops
# as soon as the condition holds, never a timing assertion.
READY_WAIT_S = 20.0
POLL_S = 0.02


def _free_display() -> int:
    for n in range(90, 200):
        if not Path(f"/tmp/.X{n}-lock").exists() and not Path(f"/tmp/.X11-unix/X{n}").exists():
            return n
    raise RuntimeError("no free X display number between :90 and :199")


def _wait_for(condition, what: str) -> None:
    deadline = time.monotonic() + READY_WAIT_S
    while not condition():
        if time.monotonic() > deadline:
            raise RuntimeError(f"gave up waiting for {what}")
        time.sleep(POLL_S)


@pytest.fixture(scope="session")
def xdisplay():
    """A 1280x800x24 Xvfb screen, set as DISPLAY for this test process."""
    xvfb = shutil.which("Xvfb")
    if xvfb is None:
        pytest.fail("Xvfb is not installed (scripts/setup.sh installs Debian's xvfb)")
    n = _free_display()
    proc = subprocess.Popen(
        [xvfb, f":{n}", "-screen", "0", f"{SCREEN_W}x{SCREEN_H}x24", "-nolisten", "tcp"],
        stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL,
    )
    previous = os.environ.get("DISPLAY")
    try:
        _wait_for(lambda: Path(f"/tmp/.X11-unix/X{n}").exists() or proc.poll() is not None, "Xvfb")
        if proc.poll() is not None:
            pytest.fail(f"Xvfb :{n} exited with status {proc.returncode}")
        os.environ["DISPLAY"] = f":{n}"
        yield f":{n}"
    finally:
        if previous is None:
            os.environ.pop("DISPLAY", None)
        else:
            os.environ["DISPLAY"] = previous
        proc.terminate()
        proc.wait(timeout=10)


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

            _wait_for(shown, "the painted window")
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


@pytest.fixture
def pixelseek():
    import kestrix.pixelseek as module

    return module


@pytest.fixture
def fresh_captor(pixelseek):
    """A captor of its own, so that flags and preferences set by one test
    never reach another through the thread's captor."""
    return pixelseek.ScreenCaptor()
