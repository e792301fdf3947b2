"""Fixtures shared by all tests: the real OCR engine and scene OCR, a
temporary home and a simulated desktop."""
from __future__ import annotations

import os
import subprocess
from pathlib import Path

import pytest

from kestrix import _platform, sim
from kestrix.sim import scenes as sim_scenes
from scenes.ocr_cache import SceneOcr, default_cache_dir

REPO_ROOT = Path(__file__).resolve().parent.parent


@pytest.fixture(scope="session")
def ocr_engine():
    """The real RapidOCR engine (ONNX Runtime flavour), created once per test session."""
    from rapidocr_onnxruntime import RapidOCR

    return RapidOCR()


@pytest.fixture(scope="session")
def scene_ocr(ocr_engine) -> SceneOcr:
    """`scene_ocr(rendered)` -> the engine's raw (rows, elapsed) for a rendered scene.

    Cached per scene in memory and under build/ocr-cache (set
    KESTRIX_TEST_OCR_CACHE=0 to skip the disk cache).
    """
    return SceneOcr(ocr_engine, default_cache_dir(REPO_ROOT))


@pytest.fixture
def home(tmp_path, monkeypatch):
    """A temporary home with Desktop, Downloads, Documents ... as HOME."""
    monkeypatch.setenv("HOME", os.environ.get("HOME", ""))
    monkeypatch.setenv("USERPROFILE", os.environ.get("USERPROFILE", ""))
    return sim_scenes.prepare_home(tmp_path / "home")


@pytest.fixture
def desk(home):
    """A fresh simulated desktop, installed for the test, over the test's home
    (a folder's own `home` fixture takes the place of the temporary one)."""
    desktop = sim.Desktop()
    with sim.installed(desktop):
        yield desktop
    assert not _platform.installed()


# Virtual seconds that no wait under test comes near: the longest time-out
# of the modules is 900 s.
HANG_GUARD_SECONDS = 3600.0


class WaitOverrun(RuntimeError):
    """A wait ran on past the hang guard of the virtual clock."""


@pytest.fixture
def hang_guard(desk, monkeypatch):
    """The desktop, with a wait that would never end made to fail: once its
    virtual clock has run HANG_GUARD_SECONDS, every further sleep raises
    WaitOverrun. A test of a wait still asserts how far the clock went."""
    sleep = desk.sleep

    def guarded_sleep(seconds):
        if desk.clock.elapsed >= HANG_GUARD_SECONDS:
            raise WaitOverrun(f"a wait ran past {HANG_GUARD_SECONDS} s of virtual time")
        sleep(seconds)

    monkeypatch.setattr(desk, "sleep", guarded_sleep)
    return desk


SMALL_DISK = "1m"


@pytest.fixture
def small_disk(tmp_path):
    """A folder on a file system of its own of 1 MiB (tmpfs), unmounted after
    the test; the test is skipped where mounting is not permitted."""
    folder = tmp_path / "small-disk"
    folder.mkdir()
    try:
        done = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={SMALL_DISK}", "tmpfs", str(folder)],
                              capture_output=True, text=True)
    except OSError as error:
        pytest.skip(f"no mount here: {error}")
    if done.returncode != 0:
        pytest.skip(f"mounting a small tmpfs is not permitted here: {done.stderr.strip()}")
    try:
        yield folder
    finally:
        subprocess.run(["umount", str(folder)], check=True)
