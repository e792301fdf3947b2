"""The select page of a note over the 100 MB archive limit, as the batch
download meets it: photo and video thumbnails several to a row in a list
that scrolls between a fixed header and footer, ticks by a click in the
checkbox column, the live footer counts, and one archive per "下载保存"
holding the ticked photos in page order. Options make it misbehave the way
the real page does: a thumbnail the tree does not expose, a click that does
not take, a batch whose archive never comes, a clear that is ignored, the
size-limit notice in the middle of a batch."""

from __future__ import annotations

from ..element import Element
from .payloads import zip_bytes
from .save_as import save_as_dialog
from .select_page import BOX, BOX_DOWN, BOX_LEFT, LONG_PRESS_SECONDS, THUMB, THUMB_LEFT, TICK
from .windows import miniapp_window

HEADER = 70          # the fixed header band ("选择下载", back image)
FOOTER = 110         # the fixed footer band (counts, 清空选择, 下载保存)
COLUMN = THUMB_LEFT + THUMB + 20
ROW = THUMB + 40
ARCHIVE_NAME = "商品笔记.zip"
BOTTOM_PADDING = 60


class BatchPage:
    """The select page and what happened on it: `archives` (the member
    names of each archive handed out), `confirmations`, `clears`."""

    def __init__(self, desk, window):
        self.desk = desk
        self.window = window
        self.page = window.page
        self.items: list[dict] = []
        self.multi = False
        self.archives: list[list[str]] = []
        self.confirmations = 0
        self.clears = 0
        self.toggled: list[int] = []  # item indices whose tick a click changed
        self.footer: list[Element] = []
        self.sheet: list[Element] = []
        self.notice: list[Element] = []

    def photo_bytes(self, index: int) -> bytes:
        return b"photo-%03d" % index

    @property
    def ticked(self) -> list[int]:
        return [i for i, item in enumerate(self.items) if item["ticked"]]

    def enter_multi(self) -> None:
        """Multi-select, as after a long press."""
        self.multi = True
        _footer(self)

    def tick(self, *indices: int) -> None:
        """Ticks items as a user would have before."""
        for index in indices:
            _set_tick(self, self.items[index], True)
        _footer(self)


def batch_select_page(desk, items, *, app=None, rect=(100, 0, 800, 1040), per_row: int = 3, dead_clicks=None,
                      lost_confirmations=(), notice_confirmations=(), ignored_clears: int = 0,
                      dialog_delay: float = 1.0, render: bool = True) -> BatchPage:
    """A mini-program window showing the select page with `items` in page
    order: "photo", "video" or "hidden" (a photo whose thumbnail the tree
    does not expose: only its box). `per_row` thumbnails to a row.

    Options: `dead_clicks` {item index: clicks that do not take};
    `lost_confirmations` (numbers from 1) after which nothing comes;
    `notice_confirmations` after which the size-limit notice shows;
    `ignored_clears` "清空选择" clicks that change nothing (-1: all).

    With `app` (a note's window) the page replaces what that window shows,
    as the mini-program navigates; else a window is made at `rect`."""
    if app is None:
        window = miniapp_window(desk, "商品笔记", rect, header=HEADER, footer=FOOTER, render=render)
    else:
        window = app
        window.page.document.clear()
        window.page._content.clear()
        window.page.offset, window.page.header, window.page.footer = 0, HEADER, FOOTER
    bp = BatchPage(desk, window)
    page = bp.page
    vl, vt, vr, vb = page.view
    page.overlay(Element("TextControl", "选择下载", rect=(vl + 150, vt + 20, vl + 250, vt + 50)))
    page.overlay(Element("ImageControl", "", rect=(vl + 10, vt + 22, vl + 34, vt + 46)))
    dead = dict(dead_clicks or {})
    for index, kind in enumerate(items):
        x = vl + 20 + (index % per_row) * COLUMN
        y = vt + HEADER + 10 + (index // per_row) * ROW
        _item(bp, index, kind, x, y, dead.get(index, 0))
    # the list's bottom padding: its last row can scroll clear of the footer
    last_y = vt + HEADER + 10 + ((len(items) - 1) // per_row) * ROW
    page.add(Element("PaneControl", "", rect=(vl, last_y + ROW, vl + 10, last_y + ROW + BOTTOM_PADDING)))
    _footer(bp)

    def confirm(_event=None):
        bp.confirmations += 1
        for element in bp.sheet:
            _top_holder(element).remove()
        bp.sheet = []
        number = bp.confirmations
        if number in notice_confirmations:
            _show_notice(bp)
        elif number not in lost_confirmations:
            members = _archive_members(bp)
            bp.archives.append(list(members))
            content = zip_bytes(members)
            desk.clock.after(dialog_delay, lambda: save_as_dialog(desk, folder="下载", file_name=ARCHIVE_NAME,
                                                                  content=content))

    def clear(_event=None):
        bp.clears += 1
        if ignored_clears < 0 or bp.clears <= ignored_clears:
            return None
        for item in bp.items:
            _set_tick(bp, item, False)
        _footer(bp)
        return None

    bp.confirm = confirm
    bp.clear = clear
    return bp


def _archive_members(bp: BatchPage) -> dict:
    """The ticked photos, in page order, as the mini-program packs them."""
    photos = [i for i in bp.ticked if bp.items[i]["kind"] != "video"]
    return {f"{n}.jpg": bp.photo_bytes(i) for n, i in enumerate(photos, start=1)}


def _item(bp: BatchPage, index: int, kind: str, x: int, y: int, dead: int) -> None:
    page = bp.page
    box = Element("GroupControl", "", rect=(x + BOX_LEFT, y + BOX_DOWN, x + BOX_LEFT + BOX, y + BOX_DOWN + BOX))
    thumb = Element("ImageControl", "", rect=(x + THUMB_LEFT, y, x + THUMB_LEFT + THUMB, y + THUMB))
    children = [box] if kind == "hidden" else [box, thumb]
    group = page.group("", (x, y, x + THUMB_LEFT + THUMB, y + THUMB), *children)
    item = {"kind": kind, "box": box, "thumb": thumb, "group": group, "tick": None, "ticked": False, "dead": dead}
    if kind == "video":
        # the duration badge on the thumbnail's lower edge
        page.text("视频 15秒", (x + THUMB_LEFT + 4, y + THUMB - 22, x + THUMB_LEFT + 84, y + THUMB - 4))
    bp.items.append(item)

    def up(event):
        if not bp.multi and (event.held or 0) >= LONG_PRESS_SECONDS:
            bp.multi = True
            item["ignore_click"] = True
            _footer(bp)

    def click(_event):
        if item.pop("ignore_click", False) or not bp.multi:
            return None
        if item["dead"] > 0:
            item["dead"] -= 1
            return None
        _set_tick(bp, item, not item["ticked"])
        bp.toggled.append(index)
        _footer(bp)
        return None

    for element in (thumb, box):
        element.on("on_mouse_up", up)
        element.on("on_click", click)


def _set_tick(bp: BatchPage, item: dict, ticked: bool) -> None:
    item["ticked"] = ticked
    if ticked and item["tick"] is None:
        l, t, r, b = item["box"].rect
        item["tick"] = Element("TextControl", TICK, rect=(l + 1, t + 1, r - 1, b - 1))
        item["group"].insert(0, item["tick"])
    elif not ticked and item["tick"] is not None:
        item["tick"].remove()
        item["tick"] = None


def _footer(bp: BatchPage) -> None:
    page = bp.page
    vl, _vt, vr, vb = page.view
    for element in bp.footer:
        _top_holder(element).remove()
    y = vb - FOOTER
    if not bp.multi:
        bp.footer = [page.overlay(Element("TextControl", "长按图片可多选", rect=(vl + 20, y + 40, vl + 200, y + 60)))]
        return
    photos = sum(1 for i in bp.ticked if bp.items[i]["kind"] != "video")
    videos = sum(1 for i in bp.ticked if bp.items[i]["kind"] == "video")
    bp.footer = [page.overlay(e) for e in (
        Element("TextControl", f"图片{photos}", rect=(vl + 20, y + 10, vl + 80, y + 30)),
        Element("TextControl", f"视频{videos}", rect=(vr - 160, y + 10, vr - 100, y + 30)),
        Element("ButtonControl", "清空选择", rect=(vl + 20, y + 60, vl + 120, y + 90), on_click=lambda e: bp.clear(e)),
        Element("ButtonControl", "下载保存", rect=(vr - 140, y + 60, vr - 20, y + 90),
                on_click=lambda _e: _open_sheet(bp)))]


def _open_sheet(bp: BatchPage) -> None:
    vl, _vt, vr, vb = bp.page.view
    bp.sheet = [bp.page.overlay(Element("ButtonControl", "确认下载", rect=(vl + 60, vb - 260, vr - 60, vb - 220),
                                        on_click=lambda _e: bp.confirm()))]


def _show_notice(bp: BatchPage) -> None:
    vl, vt, vr, vb = bp.page.view
    wtop = bp.window.rect[1]
    texts = [("温馨提示", (vl + 60, wtop + 400, vr - 60, wtop + 430)),
             ("全部素材大小超过100M，无法生成压缩包", (vl + 60, wtop + 440, vr - 60, wtop + 470))]
    bp.notice = [bp.page.overlay(Element("TextControl", name, rect=r)) for name, r in texts]

    def dismiss(_event):
        for element in bp.notice:
            _top_holder(element).remove()
        bp.notice = []

    bp.notice.append(bp.page.overlay(Element("ButtonControl", "选择下载", rect=(vl + 60, wtop + 540, vr - 60, wtop + 580),
                                             on_click=dismiss)))


def _top_holder(element: Element) -> Element:
    """The outermost pane an overlay sits in."""
    while element.parent is not None and element.parent.control_type_name == "PaneControl" \
            and element.parent.rect == element.rect:
        element = element.parent
    return element


def select_page_after(items, **options):
    """After a note's confirmation: its window shows the select page."""

    def after(scene) -> None:
        scene.select_page = batch_select_page(scene.desk, items, app=scene.window, **options)

    return after
