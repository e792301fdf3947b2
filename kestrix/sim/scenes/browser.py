"""The client's built-in browser and its contact picker.

    page = scenes.browser_window(desk, friends=["张三"])
    page.window      # "Chrome_WidgetWin_0" titled "微信"
    page.opened      # URLs entered in the address bar (with Enter)
    page.forwarded   # [(friend, message), ...] sent from the picker
"""

from __future__ import annotations

from ..element import Element
from ..window import DEFAULT
from .windows import TITLE_BAR, WECHAT_EXE, process

TAB_STRIP_HEIGHT = 40
TAB_BUTTON = 32   # the square button at the start of the tab strip


class BrowserScene:
    """One browser window, its more menu and what was done in them."""

    def __init__(self, desk, window, *, square_tab, forward_item, friends):
        self.desk = desk
        self.window = window
        self.friends = list(friends)
        self.opened: list = []
        self.forwarded: list = []
        self.tab_clicks = 0
        self.menu_opens = 0
        self.picker = None
        left, top, right, bottom = window.rect
        self.more = Element("MenuItemControl", "更多", rect=(right - 92, top, right - 46, top + TITLE_BAR),
                            on_click=self._on_more)
        self.close_button = Element("ButtonControl", "关闭", rect=(right - 46, top, right, top + TITLE_BAR),
                                    on_click=lambda e: desk.close(window))
        bar = Element("PaneControl", "", rect=(left, top, right, top + TITLE_BAR), children=[self.more, self.close_button])
        strip_top = top + TITLE_BAR
        button_bottom = strip_top + 4 + TAB_BUTTON + (0 if square_tab else 1)
        self.tab_button = Element("ButtonControl", "", rect=(left + 8, strip_top + 4, left + 8 + TAB_BUTTON, button_bottom),
                                  on_click=self._on_tab_button)
        self.address = Element("EditControl", "地址和搜索栏", rect=(left + 50, strip_top + 4, right - 10, strip_top + 36),
                               on_key=self._on_address_key)
        strip = Element("TabControl", "", rect=(left, strip_top, right, strip_top + TAB_STRIP_HEIGHT),
                        children=[self.tab_button, self.address])
        page = Element("DocumentControl", "", rect=(left, strip_top + TAB_STRIP_HEIGHT, right, bottom))
        items = [Element("MenuItemControl", "复制链接", rect=(right - 210, strip_top + 50, right - 10, strip_top + 80))]
        if forward_item:
            items.append(Element("MenuItemControl", "转发给朋友", rect=(right - 210, strip_top + 80, right - 10,
                                                                          strip_top + 110), on_click=self._on_forward))
        self.menu = Element("PaneControl", "", class_name="Chrome_WidgetWin_0",
                            rect=(right - 220, strip_top + 45, right, strip_top + 120), visible=False,
                            on_key=self._on_menu_key, children=items)
        window.add(bar, strip, page, self.menu)

    def _on_more(self, event):
        self.menu_opens += 1
        self.menu.visible = True

    def _on_menu_key(self, event):
        if event.combo != "Esc":
            return DEFAULT
        self.menu.visible = False
        return None

    def _on_tab_button(self, event):
        self.tab_clicks += 1

    def _on_address_key(self, event):
        if event.combo != "Enter":
            return DEFAULT
        self.opened.append(self.address.value or "")
        return None

    def _on_forward(self, event):
        self.menu.visible = False
        self.picker = contact_picker(self.desk, self.friends, on_send=self.forwarded.append)


def browser_window(desk, *, rect=(300, 100, 1300, 900), square_tab=True, forward_item=True, friends=("文件传输助手",)):
    """The built-in browser: "Chrome_WidgetWin_0" titled "微信"; a pane with
    an empty class name holds MenuItem "更多" and Button "关闭"; the tab strip
    holds a square button (32 by 33 pixels when `square_tab` is false) and
    the Edit "地址和搜索栏". "更多" opens a "Chrome_WidgetWin_0" pane whose
    "转发给朋友" (absent when `forward_item` is false) opens the contact
    picker. Returns the BrowserScene."""
    window = desk.window("Chrome_WidgetWin_0", "微信", rect, process=process(desk, WECHAT_EXE))
    return BrowserScene(desk, window, square_tab=square_tab, forward_item=forward_item, friends=friends)


def contact_picker(desk, friends, *, on_send, rect=(500, 150, 900, 750)):
    """The client's contact picker ("SelectContactWnd"): a search box, one
    list item per friend, a note box and "发送", which reports
    (picked friend, note) to `on_send` and closes the picker."""
    window = desk.window("SelectContactWnd", "", rect, process=process(desk, WECHAT_EXE))
    left, top, right, bottom = window.rect
    picked = []
    items = [Element("ListItemControl", name, rect=(left + 10, top + 60 + i * 40, right - 10, top + 96 + i * 40),
                     on_click=lambda e, n=name: picked.append(n))
             for i, name in enumerate(friends)]
    note = Element("EditControl", "给朋友留言", rect=(left + 10, bottom - 100, right - 10, bottom - 60))

    def send(event):
        on_send((picked[-1] if picked else None, note.value or None))
        desk.close(window)

    window.add(Element("EditControl", "搜索", rect=(left + 10, top + 10, right - 10, top + 44)),
               Element("ListControl", "", rect=(left, top + 50, right, bottom - 110), children=items), note,
               Element("ButtonControl", "发送", rect=(right - 100, bottom - 50, right - 10, bottom - 10),
                       on_click=send))
    return window
