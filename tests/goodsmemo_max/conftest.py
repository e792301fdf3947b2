"""Fixtures of the pro-note tests. The module fixes its address-bar display
names from the home folder when it loads, so one home is prepared before
the import and emptied between tests."""
from __future__ import annotations

import atexit
import importlib
import os
import shutil
import tempfile

import pytest

from kestrix import _platform, sim
from kestrix.sim import scenes

PRO_HOME = tempfile.mkdtemp(prefix="kx-goodsmemo-max-home-")
atexit.register(shutil.rmtree, PRO_HOME, True)


def _load():
    saved = {name: os.environ.get(name) for name in ("HOME", "USERPROFILE")}
    scenes.prepare_home(PRO_HOME)
    try:
        return importlib.import_module("kestrix.miniapp.goodsmemo_max")
    finally:
        for name, value in saved.items():
            if value is None:
                os.environ.pop(name, None)
            else:
                os.environ[name] = value


MAX = _load()


@pytest.fixture
def home(monkeypatch):
    monkeypatch.setenv("HOME", PRO_HOME)
    monkeypatch.setenv("USERPROFILE", PRO_HOME)
    for entry in os.listdir(PRO_HOME):
        shutil.rmtree(os.path.join(PRO_HOME, entry))
    scenes.prepare_home(PRO_HOME)
    return PRO_HOME


@pytest.fixture
def desk(home):
    desktop = sim.Desktop()
    with sim.installed(desktop):
        yield desktop
    assert not _platform.installed()


@pytest.fixture
def gmx(monkeypatch):
    """The module with its debug output on and short archive waits."""
    monkeypatch.setattr(MAX, "DEBUG_GOODSMEMO_MAX", True)
    monkeypatch.setattr(MAX, "ZIP_DOWNLOAD_TIMEOUT", 30.0)
    return MAX
