"""Small desktop helpers of the package: window lookup and the clipboard."""

from __future__ import annotations

from .. import _platform
from ..sim.constants import CF_UNICODETEXT

FIND_POLL_SECONDS = 0.1


def FindWindow(classname: str | None = None, name: str | None = None, timeout: float = 0):
    """The handle of a top-level window of that class and title (either
    may be None: any), waiting up to `timeout` seconds; 0 when none."""
    desk = _platform.current()
    deadline = desk.time() + max(0.0, float(timeout or 0))
    while True:
        hwnd = desk.FindWindow(classname, name)
        if hwnd or desk.time() >= deadline:
            return hwnd
        desk.sleep(min(FIND_POLL_SECONDS, deadline - desk.time()))


def SetClipboardText(text: str) -> None:
    """Leaves `text` on the clipboard as Unicode text."""
    desk = _platform.current()
    desk.OpenClipboard(0)
    try:
        desk.EmptyClipboard()
        desk.SetClipboardText(str(text), CF_UNICODETEXT)
    finally:
        desk.CloseClipboard()


def GetClipboardText() -> str:
    """The clipboard's Unicode text, or the empty string."""
    desk = _platform.current()
    desk.OpenClipboard(0)
    try:
        if desk.IsClipboardFormatAvailable(CF_UNICODETEXT):
            return desk.GetClipboardData(CF_UNICODETEXT) or ""
        return ""
    finally:
        desk.CloseClipboard()
