"""The Win32 clipboard calls of the simulated desktop."""

from __future__ import annotations

from . import constants as c
from .events import Event
from .faults import ERROR_ACCESS_DENIED, ERROR_CLIPBOARD_NOT_OPEN, Win32Error, platform_call

ERROR_NOT_FOUND = 1168
HOST = "host"  # who holds the clipboard open when the modules open it


class ClipboardCalls:
    """OpenClipboard / EmptyClipboard / GetClipboardData / ... as pywin32's
    win32clipboard answers them: reading or writing needs the clipboard
    open, opening it while someone else holds it fails."""

    def _require_open(self, funcname: str) -> None:
        if self.clipboard.open_by is None or self.clipboard.open_by[1] != HOST:
            raise Win32Error(ERROR_CLIPBOARD_NOT_OPEN, funcname, "Thread does not have a clipboard open.")

    def _clipboard_changed(self, what: str) -> None:
        self.log.add(Event("clipboard", self.clock.time(), extra={"change": what,
                                                                   "formats": sorted(self.clipboard.formats)}))

    def hold_clipboard(self, holder: str = "another program") -> None:
        """A scene's other program opens the clipboard and keeps it open."""
        self.clipboard.open_by = (0, holder)

    def release_clipboard(self) -> None:
        self.clipboard.open_by = None

    def app_copy(self, text: str | None = None, window=None, *, files=None, dib: bytes | None = None) -> bool:
        """A program of the scene copies text, a file list or an image (its
        Ctrl+C); fails, as on Windows, while the clipboard is held open."""
        if self.clipboard.open_by is not None:
            return False
        self.clipboard.formats.clear()
        if text is not None:
            self.clipboard.put(c.CF_UNICODETEXT, text)
        if files is not None:
            self.clipboard.put(c.CF_HDROP, [str(p) for p in files])
        if dib is not None:
            self.clipboard.put(c.CF_DIB, dib)
        self.clipboard.owner = window.hwnd if window is not None else 0
        self._clipboard_changed("copy")
        return True

    @platform_call
    def OpenClipboard(self, owner=0):
        if self.clipboard.open_by is not None:
            raise Win32Error(ERROR_ACCESS_DENIED, "OpenClipboard", "Access is denied.")
        self.clipboard.open_by = (int(owner or 0), HOST)
        return True

    @platform_call
    def CloseClipboard(self):
        self._require_open("CloseClipboard")
        self.clipboard.open_by = None
        return True

    @platform_call
    def EmptyClipboard(self):
        self._require_open("EmptyClipboard")
        self.clipboard.clear()
        self.clipboard.owner = self.clipboard.open_by[0]
        self._clipboard_changed("empty")
        return True

    @platform_call
    def IsClipboardFormatAvailable(self, fmt):
        return self.clipboard.has(int(fmt))

    @platform_call
    def GetClipboardSequenceNumber(self):
        return self.clipboard.sequence

    @platform_call
    def GetClipboardData(self, fmt=c.CF_TEXT):
        self._require_open("GetClipboardData")
        fmt = int(fmt)
        if not self.clipboard.has(fmt):
            raise Win32Error(ERROR_NOT_FOUND, "GetClipboardData", "Element not found.")
        data = self.clipboard.formats[fmt]
        return tuple(data) if fmt == c.CF_HDROP else data

    @platform_call
    def SetClipboardData(self, fmt, data):
        self._require_open("SetClipboardData")
        self.clipboard.put(int(fmt), data)
        self._clipboard_changed("set")
        return True

    @platform_call
    def SetClipboardText(self, text, fmt=c.CF_UNICODETEXT):
        self._require_open("SetClipboardText")
        if int(fmt) == c.CF_TEXT and isinstance(text, str):
            text = text.encode("gbk", errors="replace")
        self.clipboard.put(int(fmt), text)
        self._clipboard_changed("set")
        return True

    # Typed forms for the C++ bridge: None when the format is absent.
    @platform_call
    def GetClipboardText(self):
        self._require_open("GetClipboardData")
        return self.clipboard.formats.get(c.CF_UNICODETEXT)

    @platform_call
    def GetClipboardBytes(self, fmt):
        self._require_open("GetClipboardData")
        data = self.clipboard.formats.get(int(fmt))
        if data is None or isinstance(data, bytes):
            return data
        raise Win32Error(87, "GetClipboardData", f"format {int(fmt)} does not hold bytes")

    @platform_call
    def GetClipboardFiles(self):
        self._require_open("GetClipboardData")
        files = self.clipboard.formats.get(c.CF_HDROP)
        return None if files is None else list(files)

    @platform_call
    def SetClipboardBytes(self, fmt, data):
        return self.SetClipboardData(int(fmt), bytes(data))

    @platform_call
    def SetClipboardFiles(self, paths):
        return self.SetClipboardData(c.CF_HDROP, list(paths))
