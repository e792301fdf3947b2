"""What the download-flow tests share: one home prepared before the module
loads (its folder table is fixed at load) and emptied between tests, a
simulated desktop per test, and the module itself."""

from __future__ import annotations

import os
import shutil
import tempfile

import pytest

from kestrix import _platform, sim
from kestrix.sim import scenes

_HOME = os.path.join(tempfile.mkdtemp(prefix="kx-gm-flow-"), "home")
scenes.prepare_home(_HOME)

from kestrix.miniapp import goodsmemo  # noqa: E402  (after the home exists)


@pytest.fixture
def gm():
    return goodsmemo


@pytest.fixture
def home(monkeypatch):
    """The module's home, emptied: the standard folders and nothing else."""
    monkeypatch.setenv("HOME", _HOME)
    monkeypatch.setenv("USERPROFILE", _HOME)
    shutil.rmtree(_HOME, ignore_errors=True)
    scenes.prepare_home(_HOME)
    goodsmemo._DYNAMIC_UNWANTED_TEXT_KEYS.clear()
    return _HOME


@pytest.fixture
def desk(home):
    desktop = sim.Desktop()
    with sim.installed(desktop):
        yield desktop
    assert not _platform.installed()


def files_under(folder) -> list[str]:
    """Every file below `folder`, as paths relative to it, sorted."""
    found = []
    for root, _dirs, names in os.walk(folder):
        found += [os.path.relpath(os.path.join(root, n), folder) for n in names]
    return sorted(found)
