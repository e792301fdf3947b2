"""Simulated windows and processes."""

from __future__ import annotations

from .element import Element

# The UI Automation type of a window's root element, by its class.
_ROOT_TYPE_BY_CLASS = {
    "Button": "ButtonControl",
    "Edit": "EditControl",
    "Static": "TextControl",
    "ToolbarWindow32": "ToolBarControl",
    "ComboBox": "ComboBoxControl",
    "ComboBoxEx32": "ComboBoxControl",
    "SysListView32": "ListControl",
    "DirectUIHWND": "PaneControl",
    "Chrome_RenderWidgetHostHWND": "DocumentControl",
}

# Real message handler results are integers; DEFAULT from a handler asks for
# the desktop's default processing as well.
DEFAULT = object()


class Process:
    """A simulated process. Its id never belongs to a real process: ids
    start above the largest process id Linux can hand out."""

    def __init__(self, pid: int, name: str):
        self.pid = pid
        self.name = name
        self.alive = True
        self.terminated_at: float | None = None
        self.next_thread = pid + 4

    def __repr__(self):
        return f"<Process {self.pid} {self.name!r}{'' if self.alive else ' terminated'}>"


class Window:
    """One simulated window; made by `Desktop.window(...)`.

    Message handlers: `handlers` maps a message number to
    `fn(event) -> int | DEFAULT`; `on_close(window) -> bool` may refuse a
    close; `on_click(event)` runs for a mouse click on the window, a BM_CLICK
    and an Invoke (it is its root element's click handler).
    """

    def __init__(self, desktop, hwnd: int, class_name: str, title: str, rect, *, parent=None,
                 visible=True, control_id=0, process=None, thread_id=0, handlers=None,
                 on_close=None, on_click=None, element: Element | None = None):
        self.desktop = desktop
        self.hwnd = hwnd
        self.class_name = class_name
        self.title = title
        self.rect = tuple(int(v) for v in rect)
        self.parent = parent
        self.children: list[Window] = []
        self.visible = visible
        self.minimized = False
        self.control_id = int(control_id)
        self.process = process
        self.thread_id = thread_id
        self.handlers = dict(handlers or {})
        self.on_close = on_close
        self.destroyed = False
        self.data: dict = {}  # free room for scenes
        if element is None:
            element = Element(_ROOT_TYPE_BY_CLASS.get(class_name, "PaneControl" if parent else "WindowControl"))
        if element.parent is not None or element.window is not None:
            raise ValueError("a window's root element must be a fresh element")
        element.window = self
        self.element = element
        if on_click is not None:
            element.on("on_click", on_click)

    def __repr__(self):
        state = " destroyed" if self.destroyed else ("" if self.visible else " hidden")
        return f"<Window {self.hwnd:#x} {self.class_name!r} {self.title!r}{state}>"

    # Element-like face, so that window roots and elements read alike.
    @property
    def name(self):
        return self.title

    # -- structure -----------------------------------------------------------
    def add(self, *elements: Element) -> "Window":
        """Adds UI Automation elements under the window's root element."""
        self.element.add(*elements)
        return self

    def descendants(self):
        """Every descendant window, depth first, in child order."""
        for child in self.children:
            if child.destroyed:
                continue
            yield child
            yield from child.descendants()

    def top_level(self) -> "Window":
        window = self
        while window.parent is not None:
            window = window.parent
        return window

    @property
    def shown(self) -> bool:
        """Visible, and so are all its ancestors (what IsWindowVisible says)."""
        window = self
        while window is not None:
            if window.destroyed or not window.visible:
                return False
            window = window.parent
        return True

    def contains(self, x: int, y: int) -> bool:
        left, top, right, bottom = self.rect
        return left <= x < right and top <= y < bottom

    def on(self, message: int, fn) -> "Window":
        self.handlers[int(message)] = fn
        return self

    # -- geometry --------------------------------------------------------------
    def move_to(self, left: int, top: int, width: int, height: int) -> None:
        """Moves and sizes the window. Child windows and elements move with
        it; a child window reaching the window's right or bottom edge keeps
        reaching it (a page filling its frame grows with the frame)."""
        old_left, old_top, old_right, old_bottom = self.rect
        dx, dy = left - old_left, top - old_top
        dw, dh = width - (old_right - old_left), height - (old_bottom - old_top)
        self.rect = (left, top, left + width, top + height)
        self.element.move(dx, dy)
        for child in self.descendants():
            cl, ct, cr, cb = child.rect
            grow_w = dw if cr == old_right else 0
            grow_h = dh if cb == old_bottom else 0
            child.rect = (cl + dx, ct + dy, cr + dx + grow_w, cb + dy + grow_h)
            child.element.move(dx, dy)
