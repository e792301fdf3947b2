import logging

import pytest

from kestrix import _platform, sim
from kestrix.sim import scenes

from .fake_host import ChatBox, Client


@pytest.fixture
def nmp(monkeypatch):
    """The module, with standard output counted as already made safe (the
    guard's own tests reset it) so that pytest's capture stays in place."""
    from kestrix.auto import newmsgpatch

    monkeypatch.setattr(newmsgpatch, "_STDIO_FIXED", True)
    return newmsgpatch


@pytest.fixture
def main_window():
    desktop = sim.Desktop()
    with sim.installed(desktop):
        yield scenes.main_window(desktop)
    assert not _platform.installed()


@pytest.fixture
def chat(main_window):
    """A chat box under a root object, with one old friend message above the
    last own message."""

    class Root:
        pass

    box = ChatBox(main_window, "张三", root=Root())
    box.say("早上好")
    box.say("你好", own=True)
    return box


@pytest.fixture
def client(main_window):
    return Client(main_window)


@pytest.fixture
def debug_lines(caplog):
    caplog.set_level(logging.DEBUG, logger="kestrix")
    return caplog
