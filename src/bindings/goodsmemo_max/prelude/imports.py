"""产品笔记pro 小程序：详情页标题与正文，一键下载文案和图片（另存为对话框），解压得到图片与视频。"""

import os
import re
import sys
import time
import zipfile
from pathlib import Path

from kestrix import uia


def _float_setting(name, default):
    # The variable as float() reads it; a text that is no number fails the
    # import, naming the variable.
    text = os.environ.get(name, default)
    try:
        return float(text)
    except ValueError:
        raise ValueError(f"{name}: could not convert string to float: {text!r}") from None


DEBUG_GOODSMEMO_MAX = os.environ.get("KESTRIX_DEBUG_MINIAPP", "").strip().lower() in ("1", "true", "yes", "on")
ZIP_DOWNLOAD_TIMEOUT = _float_setting("KESTRIX_ZIP_TIMEOUT", "180")
ZIP_STABLE_SECONDS = _float_setting("KESTRIX_ZIP_STABLE_SEC", "1.0")
del _float_setting


def _dprint(message):
    if not DEBUG_GOODSMEMO_MAX:
        return
    try:
        print(message, flush=True)
    except Exception:
        pass
