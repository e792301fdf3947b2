"""The goodsmemo module as the tests load it, and the window of the
select-page examples.

The module fixes its address-bar display names when it loads, from the home
folder of that moment, so one home is prepared before the first import."""
from __future__ import annotations

import atexit
import importlib
import os
import shutil
import tempfile

from kestrix import uia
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


# The window of the select-page examples: (left, top, right, bottom).
EXAMPLE_WINDOW = (100, 50, 700, 950)


def window_with(desk, *elements):
    """A plain page window holding `elements`; (window, its control list)."""
    w = desk.window("Chrome_WidgetWin_0", "商品笔记", EXAMPLE_WINDOW)
    w.add(*elements)
    return w, uia.ControlFromHandle(w.hwnd).FindAll()
