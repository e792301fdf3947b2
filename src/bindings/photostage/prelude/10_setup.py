"""图片预览窗口：等待、经剪贴板另存、关闭。"""

# Set-up of the module's namespace: its switch, its debug print and thin
# functions over the native operations.

import os
from pathlib import Path

from kestrix.param import ZoParam

# Debug lines of this module ("[ImageHandler] ...") are printed while on.
DEBUG_PHOTOSTAGE = True


def _dprint(message):
    if not DEBUG_PHOTOSTAGE:
        return
    try:
        print(message, flush=True)
    except Exception:
        pass
