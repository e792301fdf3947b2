"""Fixtures for the screen-capture tests: a real X server (Xvfb) for the
session, windows that paint known pixels on it, and stand-in capture
libraries for DXCam, which exists only on Windows."""
from __future__ import annotations

import os
import shutil
import subprocess
from pathlib import Path

import pytest

from .support import SCREEN_H, SCREEN_W, wait_for


def _free_display() -> int:
    for n in range(90, 200):
        if not Path(f"/tmp/.X{n}-lock").exists() and not Path(f"/tmp/.X11-unix/X{n}").exists():
            return n
    raise RuntimeError("no free X display number between :90 and :199")


@pytest.fixture(scope="session")
def xdisplay():
    """A 1280x800x24 Xvfb screen, set as DISPLAY for this test process."""
    xvfb = shutil.which("Xvfb")
    if xvfb is None:
        pytest.fail("Xvfb is not installed (scripts/setup.sh installs Debian's xvfb)")
    n = _free_display()
    proc = subprocess.Popen(
        # Every captured thread holds an X connection of its own until it ends:
        # room for more clients than the server's default 256.
        [xvfb, f":{n}", "-screen", "0", f"{SCREEN_W}x{SCREEN_H}x24", "-nolisten", "tcp", "-maxclients", "2048"],
        stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL,
    )
    previous = os.environ.get("DISPLAY")
    try:
        wait_for(lambda: Path(f"/tmp/.X11-unix/X{n}").exists() or proc.poll() is not None, "Xvfb")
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


@pytest.fixture
def pixelseek():
    import kestrix.pixelseek as module

    return module


@pytest.fixture
def fresh_captor(pixelseek):
    """A captor of its own, so that flags and preferences set by one test
    never reach another through the thread's captor."""
    return pixelseek.ScreenCaptor()
