"""The client's image preview window."""

from __future__ import annotations

import os

from .. import constants as c
from ..element import Element
from ..window import DEFAULT
from .payloads import dib_bytes
from .windows import WECHAT_EXE, process

CLOSE_WAYS = ("button", "message", "alt_f4")


def preview_window(desk, *, image_path=None, dib: bytes | None = None, rect=(300, 100, 1300, 900),
                   title: str = "图片查看", refuse=(), close_name: str = "关闭"):
    """The client's image preview ("ImagePreviewWnd"): Ctrl+C puts the
    picture on the clipboard (as a file list when `image_path` is given,
    else as a real DIB under CF_DIB), and its `close_name` button closes
    it, as do WM_CLOSE and Alt+F4. `refuse` lists the ways of closing it
    ignores ("button", "message", "alt_f4")."""
    unknown = set(refuse) - set(CLOSE_WAYS)
    if unknown:
        raise ValueError(f"unknown ways of closing: {sorted(unknown)}")
    window = desk.window("ImagePreviewWnd", title, rect, process=process(desk, WECHAT_EXE))
    left, top, right, _ = window.rect

    def keys(event):
        if event.combo == "Alt+F4":
            if "alt_f4" not in refuse:
                desk.destroy(window)
            return None
        if event.combo != "Ctrl+C":
            return DEFAULT
        files = [os.fspath(image_path)] if image_path is not None else None
        desk.app_copy(window=window, files=files, dib=None if files else (dib or dib_bytes()))
        return None

    def button(_event):
        if "button" not in refuse:
            desk.close(window)

    window.element.on("on_key", keys)
    window.on(c.WM_CLOSE, lambda _e: 0 if "message" in refuse else DEFAULT)
    window.add(Element("ButtonControl", close_name, rect=(right - 46, top, right, top + 32), on_click=button))
    return window
