"""UI Automation elements of the simulated windows: a tree per window.

An element has a control type (the real UI Automation ids), a name, a class
name, a screen rectangle, an optional value and scroll state, and handlers
that scenes set for what happens to it (`on_click`, `on_double_click`,
`on_right_click`, `on_invoke`, `on_mouse_down`, `on_mouse_up`, `on_wheel`,
`on_key`, `on_focus`, `on_scroll`). Each handler is called with one
`Event` (kestrix.sim.events); input bubbles from the element under the
cursor (or with the focus) up through its ancestors until one handles it.
"""

from __future__ import annotations

import itertools
import re

CONTROL_TYPE_IDS = {
    "ButtonControl": 50000, "CalendarControl": 50001, "CheckBoxControl": 50002,
    "ComboBoxControl": 50003, "EditControl": 50004, "HyperlinkControl": 50005,
    "ImageControl": 50006, "ListItemControl": 50007, "ListControl": 50008,
    "MenuControl": 50009, "MenuBarControl": 50010, "MenuItemControl": 50011,
    "ProgressBarControl": 50012, "RadioButtonControl": 50013, "ScrollBarControl": 50014,
    "SliderControl": 50015, "SpinnerControl": 50016, "StatusBarControl": 50017,
    "TabControl": 50018, "TabItemControl": 50019, "TextControl": 50020,
    "ToolBarControl": 50021, "ToolTipControl": 50022, "TreeControl": 50023,
    "TreeItemControl": 50024, "CustomControl": 50025, "GroupControl": 50026,
    "ThumbControl": 50027, "DataGridControl": 50028, "DataItemControl": 50029,
    "DocumentControl": 50030, "SplitButtonControl": 50031, "WindowControl": 50032,
    "PaneControl": 50033, "HeaderControl": 50034, "HeaderItemControl": 50035,
    "TableControl": 50036, "TitleBarControl": 50037, "SeparatorControl": 50038,
    "SemanticZoomControl": 50039, "AppBarControl": 50040,
}
CONTROL_TYPE_NAMES = {v: k for k, v in CONTROL_TYPE_IDS.items()}

HANDLERS = (
    "on_click", "on_double_click", "on_right_click", "on_invoke", "on_mouse_down",
    "on_mouse_up", "on_wheel", "on_key", "on_focus", "on_scroll",
)

_runtime_ids = itertools.count(1)


def control_type_id(control_type) -> int:
    """50000 for 'ButtonControl', 'Button' or 50000."""
    if isinstance(control_type, int):
        if control_type not in CONTROL_TYPE_NAMES:
            raise ValueError(f"unknown control type id {control_type}")
        return control_type
    name = str(control_type)
    if not name.endswith("Control"):
        name += "Control"
    if name not in CONTROL_TYPE_IDS:
        raise ValueError(f"unknown control type {control_type!r}")
    return CONTROL_TYPE_IDS[name]


class ScrollState:
    """What the scroll pattern of an element reports and does.

    `on_scroll(event)` (event.horizontal, event.vertical: ScrollAmount
    values) does the scrolling; without it the element's wheel handler is
    given three notches per small increment.
    """

    def __init__(self, *, vertical: bool = True, horizontal: bool = False, percent: float = 0.0):
        self.vertical = vertical
        self.horizontal = horizontal
        self.vertical_percent = float(percent)


class Element:
    def __init__(self, control_type="PaneControl", name: str | None = "", *, class_name: str = "",
                 rect=(0, 0, 0, 0), automation_id: str = "", value: str | None = None,
                 children=(), visible: bool = True, editable: bool | None = None,
                 scroll: ScrollState | None = None, **handlers):
        unknown = set(handlers) - set(HANDLERS)
        if unknown:
            raise TypeError(f"unknown element handler(s): {sorted(unknown)}")
        self.control_type = control_type_id(control_type)
        self.window = None  # the window whose root this is
        self._name = name
        self._class_name = class_name
        self._rect = _rect4(rect)
        self.automation_id = automation_id
        self.value = value
        self.visible = visible
        self.editable = (self.control_type == CONTROL_TYPE_IDS["EditControl"]) if editable is None else editable
        self.scroll = scroll
        self.handlers = dict(handlers)
        self.runtime_id = (42, next(_runtime_ids))
        self.parent: Element | None = None
        self._children: list[Element] = []
        self.data: dict = {}  # free room for scenes
        self.add(*children)

    def __repr__(self):
        return f"<Element {self.control_type_name} {self.name!r} {self.rect}>"

    # -- structure -------------------------------------------------------------
    @property
    def control_type_name(self) -> str:
        return CONTROL_TYPE_NAMES[self.control_type]

    @property
    def name(self):
        """A window's root element is named by the window's title unless it
        was given a name of its own."""
        if self.window is not None and not self._name:
            return self.window.title
        return self._name

    @name.setter
    def name(self, value):
        if self.window is not None and not self._name:
            self.window.title = value
        else:
            self._name = value

    @property
    def class_name(self):
        return self.window.class_name if self.window is not None else self._class_name

    @class_name.setter
    def class_name(self, value):
        self._class_name = value

    @property
    def rect(self):
        if self.window is not None:
            return self.window.rect
        return self._rect

    @rect.setter
    def rect(self, value):
        if self.window is not None:
            raise AttributeError("a window's root element takes its window's rect")
        self._rect = _rect4(value)

    @property
    def children(self) -> list:
        """Own children, and for a window's root the roots of its visible
        child windows after them."""
        kids = list(self._children)
        if self.window is not None:
            kids += [w.element for w in self.window.children if not w.destroyed and w.visible]
        return kids

    def add(self, *children: "Element") -> "Element":
        for child in children:
            if child.parent is not None or child.window is not None:
                raise ValueError(f"{child!r} already belongs to a tree")
            child.parent = self
            self._children.append(child)
        return self

    def insert(self, index: int, child: "Element") -> "Element":
        if child.parent is not None or child.window is not None:
            raise ValueError(f"{child!r} already belongs to a tree")
        child.parent = self
        self._children.insert(index, child)
        return self

    def remove(self) -> None:
        """Takes the element out of its tree; views of it become stale."""
        if self.parent is not None:
            self.parent._children.remove(self)
            self.parent = None

    def clear(self) -> None:
        for child in list(self._children):
            child.remove()

    def tree_parent(self):
        """The parent in the combined tree: a child window's root has the
        parent window's root above it."""
        if self.parent is not None:
            return self.parent
        if self.window is not None and self.window.parent is not None:
            return self.window.parent.element
        return None

    def top(self) -> "Element":
        node = self
        while node.tree_parent() is not None:
            node = node.tree_parent()
        return node

    @property
    def owner_window(self):
        """The nearest window whose tree holds this element."""
        node = self
        while node is not None:
            if node.window is not None:
                return node.window
            node = node.parent
        return None

    @property
    def alive(self) -> bool:
        """Still in the tree of a window that exists and shows."""
        window = self.owner_window
        if window is None or window.destroyed:
            return False
        while window is not None:
            if window.destroyed or not window.visible:
                return False
            window = window.parent
        return True

    def walk(self):
        """Every descendant, depth first, in tree order."""
        for child in self.children:
            yield child
            yield from child.walk()

    def depth_walk(self, depth: int = 0):
        for child in self.children:
            yield child, depth + 1
            yield from child.depth_walk(depth + 1)

    def find(self, name=None, control_type=None, *, regex=None):
        """The first descendant with that name / type / name pattern (for
        scenes); None when there is none."""
        wanted = None if control_type is None else control_type_id(control_type)
        for e in self.walk():
            if wanted is not None and e.control_type != wanted:
                continue
            if name is not None and e.name != name:
                continue
            if regex is not None and not re.search(regex, e.name or ""):
                continue
            return e
        return None

    # -- geometry ----------------------------------------------------------------
    def contains(self, x: int, y: int) -> bool:
        left, top, right, bottom = self.rect
        return left <= x < right and top <= y < bottom

    def move(self, dx: int, dy: int) -> None:
        """Shifts this element and its own descendants (not child windows)."""
        if self.window is None:
            left, top, right, bottom = self._rect
            self._rect = (left + dx, top + dy, right + dx, bottom + dy)
        for child in self._children:
            child.move(dx, dy)

    def center(self):
        left, top, right, bottom = self.rect
        return (left + right) // 2, (top + bottom) // 2

    # -- events ------------------------------------------------------------------
    def handler(self, kind: str):
        return self.handlers.get(kind)

    def on(self, kind: str, fn) -> "Element":
        if kind not in HANDLERS:
            raise ValueError(f"unknown element handler {kind!r}")
        self.handlers[kind] = fn
        return self


def _rect4(rect):
    left, top, right, bottom = (int(v) for v in rect)
    return (left, top, right, bottom)
