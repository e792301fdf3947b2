"""A simulated Windows desktop, scriptable from tests.

The real system drives the desktop chat client on Windows; this machine has
neither, so the package's modules run against this simulation instead:
windows with their classes, titles, rects and UI Automation trees, messages,
synthesised input hit-tested and routed to what lies under the cursor or has
the focus, the clipboard, processes, monitors, and a virtual clock on which
every wait and sleep of the modules runs (a 900-second wait takes no time).

    from kestrix import sim

    desk = sim.Desktop()
    main = desk.window("WeChatMainWndForPC", "微信", (0, 0, 1000, 700))
    main.add(sim.Element("ButtonControl", "发送", rect=(900, 640, 980, 680),
                         on_click=lambda e: sent.append(e.time)))
    with sim.installed(desk):
        ...  # call the modules; they see this desktop

Nothing here reaches a real window, display, clipboard or process.
"""

from __future__ import annotations

import contextlib

from .. import _platform
from . import constants
from .clipboard import Clipboard
from .clock import VirtualClock
from .constants import *  # noqa: F401,F403 - the Win32 constants
from .desktop import Desktop, Monitor
from .element import CONTROL_TYPE_IDS, Element, ScrollState
from .events import Event, InputLog
from .faults import Faults, Win32Error
from .window import DEFAULT, Process, Window

__all__ = [
    "Clipboard", "CONTROL_TYPE_IDS", "DEFAULT", "Desktop", "Element", "Event", "Faults", "InputLog",
    "Monitor", "Process", "ScrollState", "VirtualClock", "Win32Error", "Window", "constants",
    "install", "uninstall", "installed", "current",
]


def install(desktop: Desktop) -> Desktop:
    """Makes `desktop` the platform of the whole process: the package's
    Python modules and, through their bridge, its C++ modules."""
    if not isinstance(desktop, Desktop):
        raise TypeError("install() takes a kestrix.sim.Desktop")
    _platform.install(desktop)
    return desktop


def uninstall() -> None:
    _platform.uninstall()


def current() -> Desktop | None:
    backend = _platform.current()
    return backend if isinstance(backend, Desktop) else None


@contextlib.contextmanager
def installed(desktop: Desktop):
    """Installs `desktop` for the duration of a with-block."""
    previous = _platform.install(desktop)
    try:
        yield desktop
    finally:
        _platform.install(previous)
