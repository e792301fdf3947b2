"""The goodsmemo module as the tests load it, and the window of the
select-page examples.

The module fixes its address-bar display names when it loads, from the home
folder of that moment, so one home is prepared before the first import."""
from __future__ import annotations

import atexit
import shutil
import tempfile

from kestrix import uia

from module_loading import import_with_home

HOME = tempfile.mkdtemp(prefix="kx-goodsmemo-home-")
atexit.register(shutil.rmtree, HOME, True)

GM = import_with_home("kestrix.miniapp.goodsmemo", HOME)


# The window of the select-page examples: (left, top, right, bottom).
EXAMPLE_WINDOW = (100, 50, 700, 950)


def window_with(desk, *elements):
    """A plain page window holding `elements`; (window, its control list)."""
    w = desk.window("Chrome_WidgetWin_0", "商品笔记", EXAMPLE_WINDOW)
    w.add(*elements)
    return w, uia.ControlFromHandle(w.hwnd).FindAll()
