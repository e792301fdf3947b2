"""The base class of the package's window wrappers."""

from __future__ import annotations

from .. import _platform, uia
from ..languages import MOMENTS
from ..param import ZoParam
from ..sim.constants import SW_RESTORE, WM_CLOSE

SHOW_PAUSE = 0.2


class BaseUISubWnd:
    """A client window bound as `control` (a kestrix.uia control).

    Subclasses set `_ui_cls_name` (the window class) and bind `control`;
    `_lang` gives a Chinese interface text in the client's language.
    """

    _ui_cls_name: str | None = None
    _lang_table = MOMENTS
    control = None

    def _lang(self, text: str):
        """`text` as the client shows it in ZoParam.LANGUAGE: the table's
        entry, the text itself when the table lacks it, None when the entry
        lacks the language."""
        entry = self._lang_table.get(text, {ZoParam.LANGUAGE: text})
        return entry.get(ZoParam.LANGUAGE)

    def _hwnd(self) -> int:
        return self.control.NativeWindowHandle if self.control is not None else 0

    def _show(self) -> None:
        """Restores the window and brings it to the front."""
        desk = _platform.current()
        hwnd = self._hwnd()
        desk.ShowWindow(hwnd, SW_RESTORE)
        desk.SetForegroundWindow(hwnd)
        desk.sleep(SHOW_PAUSE)

    def exists(self, wait: float = 0) -> bool:
        return self.control is not None and self.control.Exists(wait)

    def close(self) -> None:
        hwnd = self._hwnd()
        if hwnd:
            _platform.current().PostMessage(hwnd, WM_CLOSE, 0, 0)


__all__ = ["BaseUISubWnd", "uia"]
