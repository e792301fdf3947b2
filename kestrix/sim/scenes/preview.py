"""The client's image preview window."""

from __future__ import annotations

import os

from ..element import Element
from ..window import DEFAULT
from .payloads import image_bytes
from .windows import WECHAT_EXE, process


def preview_window(desk, *, image_path=None, dib: bytes | None = None, rect=(300, 100, 1300, 900),
                   title: str = "图片查看"):
    """The client's image preview ("ImagePreviewWnd"): Ctrl+C puts the
    picture on the clipboard (as a file list when `image_path` is given,
    else as image data), and its "关闭" button closes it."""
    window = desk.window("ImagePreviewWnd", title, rect, process=process(desk, WECHAT_EXE))
    left, top, right, _ = window.rect

    def copy(event):
        if event.combo != "Ctrl+C":
            return DEFAULT
        files = [os.fspath(image_path)] if image_path is not None else None
        desk.app_copy(window=window, files=files, dib=None if files else (dib or image_bytes("BMP")))
        return None

    window.element.on("on_key", copy)
    window.add(Element("ButtonControl", "关闭", rect=(right - 46, top, right, top + 32),
                       on_click=lambda _e: desk.close(window)))
    return window
