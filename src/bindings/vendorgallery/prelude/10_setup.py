"""微商相册 / 微购相册 / 种草相册Lite 小程序：单条动态的图片、视频与文案下载。"""

# Set-up of the module's namespace: what it binds at load, its constants and
# debug print, then thin functions over the native operations.

import operator
from pathlib import Path

import kestrix.uia as uia
from kestrix.auto.photostage import _close_preview_window, _copy_from_preview_window, _wait_preview_window
from kestrix.miniapp.goodsmemo import _wait_for_content_load
from kestrix.ui.component import WeChatImage

DEBUG_VENDORGALLERY = True


def _dprint(msg):
    if not DEBUG_VENDORGALLERY:
        return
    try:
        print(msg, flush=True)
    except Exception:
        pass
