"""The product-note mini-program's select page ("选择下载"): a list of photo
and video rows with checkboxes, a fixed footer, a long press that enters
multi-select, and the "确认下载" sheet that leads to the Save As dialog."""

from __future__ import annotations

from ..element import Element
from .save_as import save_as_dialog

TICK = "\ue6a8"            # the tick glyph of a ticked row
LONG_PRESS_SECONDS = 1.0   # a press held this long enters multi-select
ROW_HEIGHT = 130           # one row of the list, thumbnail and gap
THUMB = 100                # thumbnail side
BOX = 20                   # checkbox side
BOX_LEFT = 30              # checkbox, from the list's left
THUMB_LEFT = 80            # thumbnail, from the list's left
BOX_DOWN = 5               # checkbox below the thumbnail's top
HEADER_HEIGHT = 60
FOOTER_HEIGHT = 90


class SelectPage:
    """What the builder made, and what the page did."""

    def __init__(self, page, desk):
        self.page = page
        self.desk = desk
        self.header = None
        self.rows: list[dict] = []
        self.footer: list[Element] = []
        self.multi = False
        self.sheet: list[Element] = []
        self.notice: list[Element] = []
        self.dialog = None
        self.confirmations = 0

    @property
    def ticked(self) -> list[int]:
        return [i for i, row in enumerate(self.rows) if row["ticked"]]

    def enter_multi(self) -> None:
        """Multi-select, as after a long press."""
        _enter_multi(self)

    def open_sheet(self) -> None:
        """The "确认下载" sheet, as after "下载保存"."""
        _open_sheet(self)

    def show_notice(self) -> None:
        """The 100 MB notice, as after a confirmation over the limit."""
        _notice(self)


def select_page(desk, app, items, *, outcome="save_as", dialog_delay: float = 6.0, dialog_options=None,
                orphans=(), top_gap: int = 10) -> SelectPage:
    """Builds the select page on the mini-program window `app`.

    `items` lists the rows top down: "photo", "ticked" (a ticked photo),
    "video" (a thumbnail with the label "视频 15秒") or "hidden" (a row
    whose thumbnail the page does not expose, only its box). `orphans`
    adds loose boxes at (left, top). `outcome` says what "确认下载" does:
    "save_as" opens the Save As dialog (`dialog_options`) after
    `dialog_delay` virtual seconds, "notice" shows the 100 MB notice,
    "nothing" does nothing (a callable picks per confirmation: it gets the
    confirmation's number from 1)."""
    page = app.page
    sp = SelectPage(page, desk)
    left, top, right, bottom = page.view
    sp.header = page.add(Element("TextControl", "选择下载", rect=(left + 150, top + 15, left + 250, top + 45)),
                         scrolls=False)
    page.add(Element("ImageControl", "", rect=(left + 10, top + 18, left + 34, top + 42)), scrolls=False)
    page.add(Element("ImageControl", "说明", rect=(right - 120, top + 100, right - 20, top + 200)))
    for i, kind in enumerate(items):
        _row(sp, left, top + HEADER_HEIGHT + top_gap + i * ROW_HEIGHT, kind)
    for x, y in orphans:
        page.add(Element("GroupControl", "", rect=(x, y, x + BOX, y + BOX)))
    _footer(sp)

    def confirm(_event=None):
        sp.confirmations += 1
        for element in sp.sheet:
            element.remove()
        sp.sheet = []
        what = outcome(sp.confirmations) if callable(outcome) else outcome
        if what == "save_as":
            desk.clock.after(dialog_delay, lambda: setattr(sp, "dialog", save_as_dialog(desk, **(dialog_options or {}))))
        elif what == "notice":
            _notice(sp)

    sp.confirm = confirm
    return sp


def _row(sp, left, y, kind):
    """One row: Group > box Group + Image when unticked; Group > Group
    (holding the tick text) + box Group + Image when ticked. A "hidden" row
    exposes its box only."""
    page = sp.page
    box = Element("GroupControl", "", rect=(left + BOX_LEFT, y + BOX_DOWN, left + BOX_LEFT + BOX, y + BOX_DOWN + BOX))
    thumb = Element("ImageControl", "", rect=(left + THUMB_LEFT, y, left + THUMB_LEFT + THUMB, y + THUMB))
    group = page.group("", (left, y, left + THUMB_LEFT + THUMB, y + THUMB), box, *([thumb] if kind != "hidden" else []))
    row = {"kind": kind, "box": box, "thumb": thumb, "group": group, "tick": None, "ticked": False}
    if kind == "video":
        page.text("视频 15秒", (left + THUMB_LEFT, y + THUMB + 2, left + THUMB_LEFT + 80, y + THUMB + 20))
    sp.rows.append(row)
    if kind == "ticked":
        _set_tick(row, True)

    def down(event):
        row["pressed_at"] = event.time

    def up(event):
        if not sp.multi and (event.held or 0) >= LONG_PRESS_SECONDS:
            _enter_multi(sp)
            row["ignore_click"] = True

    def click(_event):
        if row.pop("ignore_click", False) or not sp.multi:
            return None
        _set_tick(row, not row["ticked"])
        _update_counts(sp)
        return None

    for element in (thumb, box):
        element.on("on_mouse_down", down)
        element.on("on_mouse_up", up)
        element.on("on_click", click)


def _set_tick(row, ticked):
    row["ticked"] = ticked
    if ticked and row["tick"] is None:
        l, t, r, b = row["box"].rect
        tick = Element("TextControl", TICK, rect=(l + 1, t + 1, r - 1, b - 1))
        gl, gt, _gr, _gb = row["group"].rect
        row["tick"] = Element("GroupControl", "", rect=(l - 10, gt, r + 10, gt + THUMB), children=[tick])
        row["group"].insert(0, row["tick"])
    elif not ticked and row["tick"] is not None:
        row["tick"].remove()
        row["tick"] = None


def _footer(sp):
    left, _top, right, bottom = sp.page.view
    for element in sp.footer:
        element.remove()
    y = bottom - FOOTER_HEIGHT
    if not sp.multi:
        sp.footer = [sp.page.add(Element("TextControl", "长按图片可多选", rect=(left + 20, y + 30, left + 200, y + 50)),
                                 scrolls=False)]
        return
    photos = sum(1 for row in sp.rows if row["ticked"] and row["kind"] != "video")
    videos = sum(1 for row in sp.rows if row["ticked"] and row["kind"] == "video")
    clear = Element("ButtonControl", "清空选择", rect=(left + 20, y + 50, left + 120, y + 80),
                    on_click=lambda _e: _clear(sp))
    save = Element("ButtonControl", "下载保存", rect=(right - 140, y + 50, right - 20, y + 80),
                   on_click=lambda _e: _open_sheet(sp))
    sp.footer = [sp.page.add(e, scrolls=False) for e in (
        Element("TextControl", f"图片{photos}", rect=(left + 20, y + 5, left + 80, y + 25)),
        Element("TextControl", f"视频{videos}", rect=(right - 160, y + 5, right - 100, y + 25)), clear, save)]


def _enter_multi(sp):
    sp.multi = True
    _footer(sp)


def _update_counts(sp):
    _footer(sp)


def _clear(sp):
    for row in sp.rows:
        _set_tick(row, False)
    _footer(sp)


def _open_sheet(sp):
    left, _top, right, bottom = sp.page.view
    sp.sheet = [sp.page.add(Element("ButtonControl", "确认下载", rect=(left + 60, bottom - 200, right - 60, bottom - 160),
                                    on_click=lambda _e: sp.confirm()), scrolls=False)]


def _notice(sp):
    left, top, right, bottom = sp.page.view
    mid = (top + bottom) // 2
    texts = [("温馨提示", (left + 60, mid - 100, right - 60, mid - 70)),
             ("全部素材大小超过100M，无法生成压缩包", (left + 60, mid - 60, right - 60, mid - 30))]
    sp.notice = [sp.page.add(Element("TextControl", name, rect=rect), scrolls=False) for name, rect in texts]

    def dismiss(_event):
        for element in sp.notice:
            element.remove()
        sp.notice = []

    sp.notice.append(sp.page.add(Element("ButtonControl", "选择下载", rect=(left + 60, mid + 40, right - 60, mid + 80),
                                         on_click=dismiss), scrolls=False))
