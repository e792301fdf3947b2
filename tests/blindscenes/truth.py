"""Ground truth of a view onto the laid-out blocks: which items and text
rows a reader sees whole or cut, by the rules for cut items."""
from __future__ import annotations

from .layout import LINES, MEDIA, Block, Item, shift
from .model import BlindRow, BlindTruth
from .text import collapse_blanks

MIN_MEDIA_SHOWN = 20   # screen pixels of a cut picture or video that keep it an item


def _shows_whole(rect, height: int) -> bool:
    return rect[1] >= 0 and rect[3] <= height


def _clip(rect, height: int):
    return (rect[0], max(0, rect[1]), rect[2], min(height, rect[3]))


def _screen(rect, origin) -> tuple[int, int, int, int]:
    return shift(rect, origin[0], origin[1])


class ViewTruth:
    def __init__(self, blocks: list[Block], offset: int, height: int, origin: tuple[int, int]):
        self.blocks = blocks
        self.offset = offset
        self.height = height
        self.origin = origin
        self.truth: list[BlindTruth] = []
        self.rows: list[BlindRow] = []
        self.dropped: list[BlindTruth] = []
        self._dy = {id(p): b.top + offset for b in blocks for p in b.placed.items}

    def _view_rect(self, item: Item):
        return shift(item.rect, 0, self._dy[id(item)])

    def _sender(self, item: Item) -> str:
        if item.side != "left" or item.sender is None:
            return ""
        return item.sender.text if _shows_whole(self._view_rect(item.sender), self.height) else ""

    def _record(self, item: Item, text: str, rect, into: list):
        into.append(BlindTruth(item.kind, item.side, collapse_blanks(self._sender(item)),
                               collapse_blanks(text), _screen(rect, self.origin), dict(item.extras)))

    def _cut_item(self, item: Item, dy: int):
        rect = shift(item.rect, 0, dy)
        if rect[3] <= 0 or rect[1] >= self.height:
            return
        if _shows_whole(rect, self.height):
            self._record(item, item.text, rect, self.truth)
            return
        shown = _clip(rect, self.height)
        if item.policy == LINES:
            lines = [row.text for row in item.lines if _shows_whole(shift(row.rect, 0, dy), self.height)]
            if lines:
                self._record(item, "".join(lines), shown, self.truth)
                return
        elif item.policy == MEDIA and shown[3] - shown[1] >= MIN_MEDIA_SHOWN:
            self._record(item, item.text, shown, self.truth)
            return
        self._record(item, item.text, rect, self.dropped)

    def collect(self) -> ViewTruth:
        for block in self.blocks:
            dy = block.top + self.offset
            if dy >= self.height or dy + block.height <= 0:
                continue
            for item in block.placed.items:
                self._cut_item(item, dy)
            for row in block.placed.rows:
                rect = shift(row.rect, 0, dy)
                if _shows_whole(rect, self.height):
                    self.rows.append(BlindRow(collapse_blanks(row.text), rect))
        return self
