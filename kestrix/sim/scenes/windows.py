"""Processes, the client's main window, mini-program windows and their pages."""

from __future__ import annotations

from .. import constants as c
from ..element import Element, ScrollState
from ..window import DEFAULT

WECHAT_EXE = "WeChat.exe"
MINIAPP_EXE = "WeChatAppEx.exe"
TITLE_BAR = 32       # height of a simulated window's title bar
WHEEL_STEP_PX = 40   # how far one wheel notch scrolls a page
OVERLAY_DEPTH = 6    # panes above an overlay: deeper than any row of content


def process(desk, name: str):
    """The scene's process of that executable name (made once)."""
    for proc in desk.processes.values():
        if proc.name == name and proc.alive:
            return proc
    return desk.process(name)


def main_window(desk, title: str = "微信", rect=(100, 60, 1100, 800)):
    """The client's main window, class "WeChatMainWndForPC"."""
    return desk.window("WeChatMainWndForPC", title, rect, process=process(desk, WECHAT_EXE))


class Page:
    """The page of a mini-program window: a document element whose
    scrollable content moves with the wheel (WHEEL_STEP_PX per notch) and
    Page Down / Page Up (one viewport), between the top and
    `content_height`.

    A fixed `header` band at the top and `footer` band at the bottom of the
    render area stay in place (their elements are added with
    `scrolls=False`); the content scrolls in the viewport between them, so
    its last row can always be brought above the footer."""

    def __init__(self, window, render, document: Element, content_height: int | None = None, *,
                 header: int = 0, footer: int = 0):
        self.window = window
        self.render = render
        self.document = document
        self.content_height = content_height
        self.header = int(header)
        self.footer = int(footer)
        self.offset = 0  # how far the content is scrolled down
        self._content: list[Element] = []
        document.on("on_wheel", self._on_wheel)
        document.on("on_key", self._on_key)

    @property
    def view(self):
        left, top, right, bottom = self.render.rect
        return left, top, right, bottom

    @property
    def viewport(self):
        """The screen band the content scrolls in: the view less the fixed
        header and footer."""
        left, top, right, bottom = self.view
        return left, top + self.header, right, bottom - self.footer

    def add(self, element: Element, *, scrolls: bool = True) -> Element:
        """Adds an element (rect in screen pixels at the current scroll)."""
        self.document.add(element)
        if scrolls:
            self._content.append(element)
        return element

    def overlay(self, element: Element) -> Element:
        """Adds a fixed element drawn over the scrolling content (a header,
        footer or sheet control): it wins hit-tests there, as the browser
        paints it on top. The simulated hit-test takes the deepest element
        under a point, so the overlay sits below panes of its own rect."""
        holder = element
        for _ in range(OVERLAY_DEPTH):
            holder = Element("PaneControl", "", rect=element.rect, children=(holder,))
        self.add(holder, scrolls=False)
        return element

    def text(self, name: str, rect, **options) -> Element:
        return self.add(Element("TextControl", name, rect=rect, **options))

    def button(self, name: str, rect, on_click=None, **options) -> Element:
        return self.add(Element("ButtonControl", name, rect=rect, on_click=on_click, **options))

    def image(self, rect, name: str = "", **options) -> Element:
        return self.add(Element("ImageControl", name, rect=rect, **options))

    def group(self, name: str, rect, *children, **options) -> Element:
        return self.add(Element("GroupControl", name, rect=rect, children=children, **options))

    def listen_keys(self, *, page_down: bool = True, arrow_down: bool = True, at_root: bool = False) -> None:
        """Which keys scroll the page: Page Down / Page Up (one viewport)
        and the Down arrow (one wheel step), each switchable; with
        `at_root` they also work while the window's root element has the
        focus."""

        def key(event):
            if event.combo in ("PageDown", "PageUp"):
                return self._on_key(event) if page_down else DEFAULT
            if event.combo == "Down" and arrow_down:
                self.scroll_by(WHEEL_STEP_PX)
                return None
            return DEFAULT

        self.document.on("on_key", key)
        if at_root:
            self.window.element.on("on_key", key)

    def max_offset(self) -> int:
        _, top, _, bottom = self.viewport
        if self.content_height is None:
            bottoms = [_deepest_bottom(e) + self.offset for e in self._content] or [top]
            height = max(bottoms) - top
        else:
            height = self.content_height
        return max(0, height - (bottom - top))

    def scroll_by(self, dy: int) -> int:
        """Scrolls the content down by dy pixels (up when negative) within
        its bounds; returns how far it moved."""
        target = min(max(self.offset + int(dy), 0), self.max_offset())
        moved = target - self.offset
        if moved:
            self.offset = target
            for element in self._content:
                element.move(0, -moved)
        return moved

    def _on_wheel(self, event):
        notches = -int((event.delta or 0) / c.WHEEL_DELTA)  # a notch down (-120) scrolls down
        self.scroll_by(notches * WHEEL_STEP_PX)

    def _on_key(self, event):
        _, top, _, bottom = self.viewport
        if event.combo == "PageDown":
            self.scroll_by(bottom - top)
            return None
        if event.combo == "PageUp":
            self.scroll_by(top - bottom)
            return None
        return DEFAULT


def _deepest_bottom(element: Element) -> int:
    return max([element.rect[3]] + [_deepest_bottom(child) for child in element._children])


def miniapp_window(desk, title: str = "商品笔记", rect=(1200, 40, 1620, 1000), *, class_name="Chrome_WidgetWin_0",
                   document_name: str = "Page-Frame", content_height: int | None = None, visible: bool = True,
                   header: int = 0, footer: int = 0, render: bool = True, parent=None, owner_process=None):
    """A mini-program window: class "Chrome_WidgetWin_0" with a
    "Chrome_RenderWidgetHostHWND" child below its title bar, whose document
    element holds the page (`window.page`, a Page, with fixed `header` and
    `footer` bands). With `render` false the document sits directly under
    the window's root and there is no render child window. With `parent`
    (the client's main window) it is a child window inside it;
    `owner_process` is its process (the mini-program host's by default).

    MoveWindow does not lay out the children again: build the window at
    the height it is used at (a work area's, for a maximised note)."""
    window = desk.window(class_name, title, rect, process=owner_process or process(desk, MINIAPP_EXE), visible=visible,
                         parent=parent)
    left, top, right, bottom = window.rect
    area = (left, top + TITLE_BAR, right, bottom)
    if render:
        render_window = desk.window("Chrome_RenderWidgetHostHWND", "Chrome Legacy Window", area, parent=window,
                                    element=Element("DocumentControl", document_name, scroll=ScrollState()))
        document = render_window.element
    else:
        render_window = _Area(area)
        document = Element("DocumentControl", document_name, rect=area, scroll=ScrollState())
        window.add(document)
    window.page = Page(window, render_window, document, content_height, header=header, footer=footer)
    return window


class _Area:
    """The page area of a window without a render child: a fixed rect."""

    def __init__(self, rect):
        self.rect = tuple(rect)
        self.hwnd = 0
