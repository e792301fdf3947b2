"""Processes, the client's main window, mini-program windows and their pages."""

from __future__ import annotations

from .. import constants as c
from ..element import Element, ScrollState

WECHAT_EXE = "WeChat.exe"
MINIAPP_EXE = "WeChatAppEx.exe"
TITLE_BAR = 32       # height of a simulated window's title bar
WHEEL_STEP_PX = 40   # how far one wheel notch scrolls a page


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
    scrollable content moves with the wheel (WHEEL_STEP_PX per notch),
    between the top and `content_height`."""

    def __init__(self, window, render, document: Element, content_height: int | None = None):
        self.window = window
        self.render = render
        self.document = document
        self.content_height = content_height
        self.offset = 0  # how far the content is scrolled down
        self._content: list[Element] = []
        document.on("on_wheel", self._on_wheel)

    @property
    def view(self):
        left, top, right, bottom = self.render.rect
        return left, top, right, bottom

    def add(self, element: Element, *, scrolls: bool = True) -> Element:
        """Adds an element (rect in screen pixels at the current scroll)."""
        self.document.add(element)
        if scrolls:
            self._content.append(element)
        return element

    def text(self, name: str, rect, **options) -> Element:
        return self.add(Element("TextControl", name, rect=rect, **options))

    def button(self, name: str, rect, on_click=None, **options) -> Element:
        return self.add(Element("ButtonControl", name, rect=rect, on_click=on_click, **options))

    def image(self, rect, name: str = "", **options) -> Element:
        return self.add(Element("ImageControl", name, rect=rect, **options))

    def group(self, name: str, rect, *children, **options) -> Element:
        return self.add(Element("GroupControl", name, rect=rect, children=children, **options))

    def max_offset(self) -> int:
        if self.content_height is None:
            bottoms = [e.rect[3] + self.offset for e in self._content] or [0]
            height = max(bottoms) - self.view[1]
        else:
            height = self.content_height
        return max(0, height - (self.view[3] - self.view[1]))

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


def miniapp_window(desk, title: str = "商品笔记", rect=(1200, 40, 1620, 1000), *, class_name="Chrome_WidgetWin_0",
                   document_name: str = "Page-Frame", content_height: int | None = None, visible: bool = True,
                   parent=None):
    """A mini-program window: class "Chrome_WidgetWin_0" with a
    "Chrome_RenderWidgetHostHWND" child below its title bar, whose document
    element holds the page (`window.page`, a Page). With `parent` (the
    client's main window) it is a child window inside it."""
    window = desk.window(class_name, title, rect, process=process(desk, MINIAPP_EXE), visible=visible, parent=parent)
    left, top, right, bottom = window.rect
    render = desk.window("Chrome_RenderWidgetHostHWND", "Chrome Legacy Window", (left, top + TITLE_BAR, right, bottom),
                         parent=window, element=Element("DocumentControl", document_name, scroll=ScrollState()))
    window.page = Page(window, render, render.element, content_height)
    return window
