"""Fixtures of the goodsmemo tests.

The module fixes its address-bar display names when it loads, from the home
folder of that moment, so one home is prepared before the first import and
emptied between tests; tests that need other settings at load run the import
in a subprocess."""
from __future__ import annotations

import atexit
import importlib
import os
import shutil
import tempfile

import pytest

from kestrix import _platform, sim, uia
from kestrix.sim import scenes

HOME = tempfile.mkdtemp(prefix="kx-goodsmemo-home-")
atexit.register(shutil.rmtree, HOME, True)


def _load_module():
    saved = {name: os.environ.get(name) for name in ("HOME", "USERPROFILE")}
    scenes.prepare_home(HOME)
    try:
        return importlib.import_module("kestrix.miniapp.goodsmemo")
    finally:
        for name, value in saved.items():
            if value is None:
                os.environ.pop(name, None)
            else:
                os.environ[name] = value


GM = _load_module()


@pytest.fixture
def home(monkeypatch):
    """The module's home, with its standard folders empty."""
    monkeypatch.setenv("HOME", HOME)
    monkeypatch.setenv("USERPROFILE", HOME)
    for entry in os.listdir(HOME):
        shutil.rmtree(os.path.join(HOME, entry))
    scenes.prepare_home(HOME)
    return HOME


@pytest.fixture
def gm(home, monkeypatch):
    """The module, its switches off and its learnt names forgotten."""
    monkeypatch.setattr(GM, "DEBUG_GOODSMEMO_V2", False)
    monkeypatch.setattr(GM, "DEBUG_SELECT_DOWNLOAD", False)
    GM._reset_learnt_author_names()
    return GM


@pytest.fixture
def lines(gm, monkeypatch, capsys):
    """Turns both debug switches on; `lines()` gives what was printed since."""
    monkeypatch.setattr(gm, "DEBUG_GOODSMEMO_V2", True)
    monkeypatch.setattr(gm, "DEBUG_SELECT_DOWNLOAD", True)
    capsys.readouterr()
    return lambda: capsys.readouterr().out.splitlines()


@pytest.fixture
def desk():
    desktop = sim.Desktop()
    with sim.installed(desktop):
        yield desktop
    assert not _platform.installed()


# The window of the select-page examples: (left, top, right, bottom).
EXAMPLE_WINDOW = (100, 50, 700, 950)


def window_with(desk, *elements):
    """A plain page window holding `elements`; (window, its control list)."""
    w = desk.window("Chrome_WidgetWin_0", "商品笔记", EXAMPLE_WINDOW)
    w.add(*elements)
    return w, uia.ControlFromHandle(w.hwnd).FindAll()
