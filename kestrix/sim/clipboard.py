"""The simulated clipboard: formats, open/owner state, a sequence number."""

from __future__ import annotations

from .constants import CF_HDROP, CF_TEXT, CF_UNICODETEXT


class Clipboard:
    """Holds data by format number. Text formats: CF_UNICODETEXT (str) and
    CF_TEXT (bytes); CF_HDROP holds a tuple of paths; any other format
    (CF_DIB for an image) holds bytes.

    Setting Unicode text also offers CF_TEXT (GBK-encoded, as Windows
    synthesises it for a Chinese system); setting CF_TEXT alone does not
    offer Unicode text unless `synthesize` is set.
    """

    def __init__(self):
        self.formats: dict[int, object] = {}
        self.sequence = 1
        self.open_by = None  # (owner hwnd, opener tag) while open
        self.owner = 0

    def _changed(self):
        self.sequence += 1

    def clear(self) -> None:
        self.formats.clear()
        self._changed()

    def put(self, fmt: int, data) -> None:
        """Replaces (adds) one format's data."""
        fmt = int(fmt)
        if fmt == CF_UNICODETEXT:
            data = str(data)
            self.formats[CF_UNICODETEXT] = data
            self.formats[CF_TEXT] = data.encode("gbk", errors="replace")
        elif fmt == CF_HDROP:
            self.formats[CF_HDROP] = tuple(str(p) for p in data)
        else:
            self.formats[fmt] = bytes(data)
        self._changed()

    def set_text(self, text: str) -> None:
        """Empties the clipboard and leaves `text` on it (what a program's
        copy does)."""
        self.formats.clear()
        self.put(CF_UNICODETEXT, text)

    def text(self) -> str | None:
        return self.formats.get(CF_UNICODETEXT)

    def has(self, fmt: int) -> bool:
        return int(fmt) in self.formats
