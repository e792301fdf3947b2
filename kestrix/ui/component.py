"""Wrappers of the client's image viewer, profile card and contact picker."""

from __future__ import annotations

import os

from .. import _platform, uia
from ..auto import photostage
from ..logger import zolog
from ..param import ZoParam, ZoResponse
from ..sim.constants import CF_DIB, CF_HDROP, KEYEVENTF_KEYUP, VK_CONTROL, WM_CLOSE
from ..utils import SetClipboardText
from .base import BaseUISubWnd

PREVIEW_CLASS = "ImagePreviewWnd"
PROFILE_CLASS = "ContactProfileWnd"
SELECT_CONTACT_CLASS = "SelectContactWnd"
SAVE_POLL_SECONDS = 0.2
VIEWER_FOLDER = "微信图片(或视频)"


def _top_level(class_name: str) -> int:
    desk = _platform.current()
    hwnd = desk.FindWindow(class_name, None)
    return hwnd if hwnd and desk.IsWindowVisible(hwnd) else 0


def _wait_top_level(class_name: str, timeout: float) -> int:
    """A visible top-level window of that class, waited for up to `timeout`
    seconds; 0 when none came."""
    desk = _platform.current()
    deadline = desk.time() + timeout
    hwnd = _top_level(class_name)
    while not hwnd and desk.time() < deadline:
        desk.sleep(SAVE_POLL_SECONDS)
        hwnd = _top_level(class_name)
    return hwnd


def _close(hwnd: int) -> None:
    desk = _platform.current()
    if hwnd and desk.IsWindow(hwnd):
        desk.PostMessage(hwnd, WM_CLOSE, 0, 0)
        desk.sleep(0.1)


class WeChatImage(BaseUISubWnd):
    """The client's image viewer (its preview window) as it is now."""

    _ui_cls_name = PREVIEW_CLASS

    def __init__(self):
        self.hwnd = _top_level(PREVIEW_CLASS)
        self.control = uia.ControlFromHandle(self.hwnd) if self.hwnd else None

    def __bool__(self):
        return bool(self.hwnd) and _platform.current().IsWindow(self.hwnd)

    def save(self, dir_path=None, timeout: float = 8):
        """Copies the shown picture (Ctrl+C in the viewer) and writes it:
        to `dir_path` when it names a file, into it when it is a folder,
        else into "微信图片(或视频)" under ZoParam.DEFAULT_SAVE_PATH, whole
        or not at all (a file there is replaced only by a whole one). Returns
        the file's path, or None when nothing came within `timeout` or the
        file could not be written (logged)."""
        if not self:
            return None
        desk = _platform.current()
        desk.SetForegroundWindow(self.hwnd)
        seq = desk.GetClipboardSequenceNumber()
        desk.keybd_event(VK_CONTROL, 0, 0, 0)
        desk.keybd_event(ord("C"), 0, 0, 0)
        desk.keybd_event(ord("C"), 0, KEYEVENTF_KEYUP, 0)
        desk.keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0)
        deadline = desk.time() + float(timeout)
        while desk.GetClipboardSequenceNumber() == seq and desk.time() < deadline:
            desk.sleep(SAVE_POLL_SECONDS)
        return self._write_from_clipboard(desk, dir_path)

    @staticmethod
    def _write_from_clipboard(desk, dir_path):
        desk.OpenClipboard(0)
        try:
            files = desk.GetClipboardData(CF_HDROP) if desk.IsClipboardFormatAvailable(CF_HDROP) else ()
            dib = desk.GetClipboardData(CF_DIB) if not files and desk.IsClipboardFormatAvailable(CF_DIB) else None
        finally:
            desk.CloseClipboard()
        if not files and dib is None:
            return None
        name = os.path.basename(files[0]) if files else "image.bmp"
        target = _target_path(dir_path, name)
        try:
            data = _read_whole(files[0]) if files else bytes(dib)
            os.makedirs(os.path.dirname(target), exist_ok=True)
        except OSError as error:
            zolog.warning("保存预览图片失败: %s", error)
            return None
        failed = photostage._write_file(target, data)  # the checked writer: whole, or no file
        if failed:
            zolog.warning("保存预览图片失败: %s", failed)
            return None
        return target

    def close(self) -> None:
        _close(self.hwnd)


def _read_whole(path) -> bytes:
    with open(path, "rb") as f:
        return f.read()


def _target_path(dir_path, name: str) -> str:
    if not dir_path:
        return os.path.join(ZoParam.DEFAULT_SAVE_PATH, VIEWER_FOLDER, name)
    dir_path = os.fspath(dir_path)
    if os.path.isdir(dir_path) or not os.path.splitext(dir_path)[1]:
        return os.path.join(dir_path, name)
    return dir_path


class ProfileWnd(BaseUISubWnd):
    """The profile card the client shows after a click on a sender. True
    while the card is there; `info` maps each text of the card that has an
    automation id to its name."""

    _ui_cls_name = PROFILE_CLASS

    def __init__(self, parent=None, timeout: float = 2.0):
        self.parent = parent
        self.hwnd = _wait_top_level(PROFILE_CLASS, timeout)
        self.control = uia.ControlFromHandle(self.hwnd) if self.hwnd else None

    def __bool__(self):
        return bool(self.hwnd) and _platform.current().IsWindow(self.hwnd)

    @property
    def info(self) -> dict:
        if not self:
            return {}
        return {c.AutomationId: c.Name for c in self.control.FindAll()
                if c.AutomationId and c.ControlType == uia.ControlType.TextControl}

    def close(self) -> None:
        _close(self.hwnd)


class SelectContactWnd(BaseUISubWnd):
    """The client's contact picker: search a friend, tick, leave a message,
    send."""

    _ui_cls_name = SELECT_CONTACT_CLASS

    def __init__(self, timeout: float = 3.0):
        self.hwnd = _wait_top_level(SELECT_CONTACT_CLASS, timeout)
        self.control = uia.ControlFromHandle(self.hwnd) if self.hwnd else None

    def send(self, friend: str, message: str | None = None) -> ZoResponse:
        if self.control is None:
            return ZoResponse.failure("未找到选择联系人窗口")
        search = self.control.EditControl(Name="搜索")
        if not search.Exists(0):
            return ZoResponse.failure("未找到搜索框")
        SetClipboardText(friend)
        search.ShortcutPaste(click=True)
        item = self.control.ListItemControl(Name=friend)
        if not item.Exists(2):
            self.close()
            return ZoResponse.failure(f"未找到联系人: {friend}")
        item.Click()
        if message:
            note = self.control.EditControl(Name="给朋友留言")
            if note.Exists(1):
                SetClipboardText(message)
                note.ShortcutPaste(click=True)
        button = self.control.ButtonControl(Name="发送")
        if not button.Exists(1):
            return ZoResponse.failure("未找到发送按钮")
        button.Click()
        return ZoResponse.success()

    def close(self) -> None:
        _close(self.hwnd)
