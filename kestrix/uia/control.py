"""Controls: live views of the simulated desktop's UI Automation elements.

A control is either bound to an element (what FindAll, GetChildren and
ControlFromHandle hand out) or a search (what `ButtonControl(Name=...)` and
the other search methods give), looked up when it is first used and then
bound. Reading a bound control whose element has left its window's tree
raises `ElementNotAvailableError`.
"""

from __future__ import annotations

import re

from .. import _platform
from ..sim import constants as c
from ..sim.element import CONTROL_TYPE_IDS, CONTROL_TYPE_NAMES, control_type_id
from . import keys as _keys

OPERATION_WAIT_TIME = 0.5
SEARCH_INTERVAL = 0.5
PRESS_HOLD = 0.05  # between a click's press and release
MAX_DEPTH = 0xFFFFFFFF
_settings = {"search_timeout": 10.0}

SEARCH_KEYS = {"Name", "SubName", "RegexName", "ClassName", "AutomationId", "searchDepth", "foundIndex",
               "Compare", "ControlType", "searchInterval"}


class ElementNotAvailableError(RuntimeError):
    """The element behind a control is gone (its window closed or the page
    dropped it)."""


def desktop():
    """The installed simulated desktop."""
    backend = _platform.current()
    if not getattr(backend, "is_simulated", False):
        raise _platform.NoDesktopError()
    return backend


def set_search_timeout(seconds: float) -> None:
    _settings["search_timeout"] = float(seconds)


def _fault(op: str, element) -> None:
    fired, _ = desktop().faults.check(f"uia.{op}", (element,))
    if fired:
        raise RuntimeError(f"uia.{op} failed")


class Rect:
    """A bounding rectangle in screen pixels."""

    __slots__ = ("left", "top", "right", "bottom")

    def __init__(self, left=0, top=0, right=0, bottom=0):
        self.left, self.top, self.right, self.bottom = int(left), int(top), int(right), int(bottom)

    def width(self) -> int:
        return self.right - self.left

    def height(self) -> int:
        return self.bottom - self.top

    def xcenter(self) -> int:
        return self.left + self.width() // 2

    def ycenter(self) -> int:
        return self.top + self.height() // 2

    def isempty(self) -> bool:
        return self.width() <= 0 or self.height() <= 0

    def __iter__(self):
        return iter((self.left, self.top, self.right, self.bottom))

    def __eq__(self, other):
        return isinstance(other, Rect) and tuple(self) == tuple(other)

    def __hash__(self):
        return hash(tuple(self))

    def __repr__(self):
        return f"({self.left},{self.top},{self.right},{self.bottom})[{self.width()}x{self.height()}]"

    __str__ = __repr__


class _Search:
    def __init__(self, parent: "Control", control_type, criteria: dict):
        unknown = set(criteria) - SEARCH_KEYS
        if unknown:
            raise TypeError(f"unknown search keyword(s): {sorted(unknown)}")
        self.parent = parent
        if control_type is None and "ControlType" in criteria:
            control_type = criteria["ControlType"]
        self.control_type = None if control_type is None else control_type_id(control_type)
        self.criteria = criteria
        regex = criteria.get("RegexName")
        self.regex = re.compile(regex) if isinstance(regex, str) else regex
        self.depth = int(criteria.get("searchDepth", MAX_DEPTH))
        self.index = int(criteria.get("foundIndex", 1))

    def matches(self, element, depth) -> bool:
        k = self.criteria
        name = element.name or ""
        if self.control_type is not None and element.control_type != self.control_type:
            return False
        if "Name" in k and name != k["Name"]:
            return False
        if "SubName" in k and k["SubName"] not in name:
            return False
        if self.regex is not None and not self.regex.match(name):
            return False
        if "ClassName" in k and element.class_name != k["ClassName"]:
            return False
        if "AutomationId" in k and element.automation_id != k["AutomationId"]:
            return False
        if "Compare" in k and not k["Compare"](Control(element), depth):
            return False
        return True

    def find(self):
        count = 0
        for element, depth in _walk(self.parent._children_elements(), 1, self.depth):
            if self.matches(element, depth):
                count += 1
                if count == self.index:
                    return element
        return None

    def __repr__(self):
        kind = CONTROL_TYPE_NAMES.get(self.control_type, "Control")
        return f"{kind}({', '.join(f'{k}={v!r}' for k, v in self.criteria.items())})"


def _walk(elements, depth, max_depth):
    for element in elements:
        if not element.visible:
            continue
        yield element, depth
        if depth < max_depth:
            yield from _walk(element.children, depth + 1, max_depth)


class Control:
    def __init__(self, element=None, *, search: _Search | None = None, root: bool = False):
        self._element = element
        self._search = search
        self._root = root

    # ---- binding ----------------------------------------------------------------------
    def _children_elements(self):
        if self._root:
            return [w.element for w in desktop().windows() if w.visible and not w.minimized]
        return [e for e in self.Element.children if e.visible]

    @property
    def Element(self):
        """The element behind the control (looked up for a search)."""
        if self._root:
            raise ElementNotAvailableError("the desktop root has no element")
        if self._element is None:
            self._element = self._find_within(_settings["search_timeout"])
            if self._element is None:
                raise LookupError(f"Find Control Timeout({_settings['search_timeout']}s): {self._search!r}")
        if not self._element.alive:
            raise ElementNotAvailableError(f"element {self._element.control_type_name} "
                                           f"{self._element.name!r} is no longer available")
        return self._element

    def _find_within(self, timeout: float):
        desk = desktop()
        deadline = desk.time() + max(0.0, float(timeout))
        while True:
            try:
                found = self._search.find()
            except ElementNotAvailableError:
                found = None
            if found is not None or desk.time() >= deadline:
                return found
            desk.sleep(min(SEARCH_INTERVAL, deadline - desk.time()))

    def Exists(self, maxSearchSeconds: float = 5, searchIntervalSeconds: float = SEARCH_INTERVAL,
               printIfNotExist: bool = False) -> bool:
        """Whether the control is there now, or appears within
        `maxSearchSeconds` of virtual time. A search below another search
        looks that one up within the same time first, so `Exists(0)` never
        waits, however deep the search."""
        if self._root:
            return True
        if self._search is None:
            return self._element.alive
        parent = self._search.parent
        if parent._search is not None and parent._element is None and not parent.Exists(maxSearchSeconds):
            return False
        found = self._find_within(maxSearchSeconds)
        if found is not None:
            self._element = found
        return found is not None

    def __eq__(self, other):
        if not isinstance(other, Control):
            return NotImplemented
        if self._element is not None and other._element is not None:
            return self._element is other._element
        return self is other

    def __hash__(self):
        return id(self._element) if self._element is not None else id(self)

    def __repr__(self):
        if self._root:
            return "<Control desktop root>"
        if self._element is None:
            return f"<Control search {self._search!r}>"
        e = self._element
        return f"<Control {e.control_type_name} Name={e.name!r} ClassName={e.class_name!r} Rect={e.rect}>"

    # ---- properties ---------------------------------------------------------------------
    @property
    def Name(self):
        _fault("Name", self._element)
        return self.Element.name

    @property
    def ClassName(self) -> str:
        return self.Element.class_name

    @property
    def AutomationId(self) -> str:
        return self.Element.automation_id

    @property
    def ControlType(self) -> int:
        _fault("ControlType", self._element)
        return self.Element.control_type

    @property
    def ControlTypeName(self) -> str:
        return CONTROL_TYPE_NAMES[self.Element.control_type]

    @property
    def LocalizedControlType(self) -> str:
        return self.ControlTypeName[: -len("Control")].lower()

    @property
    def BoundingRectangle(self) -> Rect:
        _fault("BoundingRectangle", self._element)
        return Rect(*self.Element.rect)

    @property
    def NativeWindowHandle(self) -> int:
        window = self.Element.window
        return window.hwnd if window is not None else 0

    @property
    def runtimeid(self):
        return self.Element.runtime_id

    def GetRuntimeId(self):
        return list(self.runtimeid)

    @property
    def IsOffscreen(self) -> bool:
        element = self.Element
        window = element.owner_window.top_level()
        left, top, right, bottom = element.rect
        wl, wt, wr, wb = window.rect
        return right <= wl or left >= wr or bottom <= wt or top >= wb

    @property
    def HasKeyboardFocus(self) -> bool:
        return desktop().focused_element is self.Element

    # ---- navigation -----------------------------------------------------------------------
    def FindAll(self):
        """Every descendant, in tree order (depth first)."""
        _fault("FindAll", self._element)
        return [Control(e) for e, _ in _walk(self._children_elements(), 1, MAX_DEPTH)]

    def GetChildren(self):
        _fault("GetChildren", self._element)
        return [Control(e) for e in self._children_elements()]

    def GetParentControl(self):
        _fault("GetParentControl", self._element)
        parent = self.Element.tree_parent()
        return Control(parent) if parent is not None else GetRootControl()

    def GetFirstChildControl(self):
        kids = self._children_elements()
        return Control(kids[0]) if kids else None

    def GetLastChildControl(self):
        kids = self._children_elements()
        return Control(kids[-1]) if kids else None

    def _siblings(self):
        parent = self.Element.tree_parent()
        if parent is None:
            return [w.element for w in desktop().windows() if w.visible]
        return [e for e in parent.children if e.visible]

    def GetNextSiblingControl(self):
        siblings = self._siblings()
        i = siblings.index(self.Element)
        return Control(siblings[i + 1]) if i + 1 < len(siblings) else None

    def GetPreviousSiblingControl(self):
        siblings = self._siblings()
        i = siblings.index(self.Element)
        return Control(siblings[i - 1]) if i > 0 else None

    def GetTopLevelControl(self):
        return Control(self.Element.owner_window.top_level().element)

    def GetProgenyControl(self, depth: int, index: int = 0, control_type=None):
        """The index-th (from 0) descendant at exactly `depth` (children
        are depth 1), of `control_type` when given; None when absent."""
        wanted = None if control_type is None else control_type_id(control_type)
        found = [e for e, d in _walk(self._children_elements(), 1, int(depth))
                 if d == int(depth) and (wanted is None or e.control_type == wanted)]
        if -len(found) <= index < len(found):
            return Control(found[index])
        return None

    def Control(self, searchDepth=MAX_DEPTH, **criteria):
        return Control(search=_Search(self, None, dict(criteria, searchDepth=searchDepth)))

    # ---- actions -------------------------------------------------------------------------
    def _point(self, x=None, y=None, ratioX=0.5, ratioY=0.5):
        left, top, right, bottom = self.Element.rect
        if right - left <= 0 or bottom - top <= 0:
            raise RuntimeError(f"{self!r} has no clickable point (empty rectangle)")
        px = left + int((right - left) * ratioX) if x is None else (left + x if x >= 0 else right + x)
        py = top + int((bottom - top) * ratioY) if y is None else (top + y if y >= 0 else bottom + y)
        return px, py

    def MoveCursorToInnerPos(self, x=None, y=None, ratioX=0.5, ratioY=0.5, simulateMove=True):
        _fault("MoveCursorToInnerPos", self._element)
        px, py = self._point(x, y, ratioX, ratioY)
        desk = desktop()
        if simulateMove:
            cx, cy = desk.GetCursorPos()
            for step in (1, 2):  # a short glide, then the point itself
                desk.SetCursorPos(cx + (px - cx) * step // 3, cy + (py - cy) * step // 3)
        desk.SetCursorPos(px, py)
        return px, py

    def MoveCursorToMyCenter(self, simulateMove=True):
        return self.MoveCursorToInnerPos(simulateMove=simulateMove)

    def _click(self, op, down, up, clicks, x, y, ratioX, ratioY, simulateMove, waitTime):
        _fault(op, self._element)
        self.MoveCursorToInnerPos(x, y, ratioX, ratioY, simulateMove)
        desk = desktop()
        for _ in range(clicks):
            desk.mouse_event(down, 0, 0, 0, 0)
            desk.sleep(PRESS_HOLD)
            desk.mouse_event(up, 0, 0, 0, 0)
        desk.sleep(waitTime)

    def Click(self, x=None, y=None, ratioX=0.5, ratioY=0.5, simulateMove=True, waitTime=OPERATION_WAIT_TIME):
        self._click("Click", c.MOUSEEVENTF_LEFTDOWN, c.MOUSEEVENTF_LEFTUP, 1, x, y, ratioX, ratioY,
                    simulateMove, waitTime)

    def DoubleClick(self, x=None, y=None, ratioX=0.5, ratioY=0.5, simulateMove=True,
                    waitTime=OPERATION_WAIT_TIME):
        self._click("DoubleClick", c.MOUSEEVENTF_LEFTDOWN, c.MOUSEEVENTF_LEFTUP, 2, x, y, ratioX, ratioY,
                    simulateMove, waitTime)

    def RightClick(self, x=None, y=None, ratioX=0.5, ratioY=0.5, simulateMove=True,
                   waitTime=OPERATION_WAIT_TIME):
        self._click("RightClick", c.MOUSEEVENTF_RIGHTDOWN, c.MOUSEEVENTF_RIGHTUP, 1, x, y, ratioX, ratioY,
                    simulateMove, waitTime)

    def Invoke(self, waitTime=OPERATION_WAIT_TIME):
        """The invoke pattern: activates the control without the mouse."""
        _fault("Invoke", self._element)
        element = self.Element
        if not _invokable(element):
            raise RuntimeError(f"{self!r} does not support the invoke pattern")
        desk = desktop()
        desk.dispatch(element, "invoke")
        desk.sleep(waitTime)
        return True

    def GetInvokePattern(self):
        return _InvokePattern(self) if _invokable(self.Element) else None

    def SetFocus(self):
        _fault("SetFocus", self._element)
        desktop().focus_element(self.Element)
        return True

    def SendKeys(self, text: str, interval: float = 0.01, waitTime: float = OPERATION_WAIT_TIME, charMode=True):
        """Focuses the control and types `text` in the key notation
        ("{Enter}", "{Ctrl}v", plain characters)."""
        _fault("SendKeys", self._element)
        self.SetFocus()
        desk = desktop()
        _keys.send(desk, text, interval)
        desk.sleep(waitTime)

    def ShortcutPaste(self, click: bool = True, waitTime: float = OPERATION_WAIT_TIME):
        """Pastes the clipboard into the control with Ctrl+V, clicking it
        first when asked."""
        _fault("ShortcutPaste", self._element)
        if click:
            self.Click(waitTime=0.1)
        self.SendKeys("{Ctrl}v", waitTime=waitTime)

    def _wheel(self, op, sign, wheelTimes, interval, waitTime, ratioX, ratioY, x, y):
        _fault(op, self._element)
        self.MoveCursorToInnerPos(x, y, ratioX, ratioY, simulateMove=False)
        desk = desktop()
        for i in range(int(wheelTimes)):
            desk.mouse_event(c.MOUSEEVENTF_WHEEL, 0, 0, (sign * c.WHEEL_DELTA) & 0xFFFFFFFF, 0)
            if interval > 0 and i + 1 < int(wheelTimes):
                desk.sleep(interval)
        desk.sleep(waitTime)

    def WheelDown(self, wheelTimes=1, interval=0.05, waitTime=OPERATION_WAIT_TIME, ratioX=0.5, ratioY=0.5,
                  x=None, y=None, api=False):
        """`wheelTimes` notches down over the point; `api` is accepted and
        makes no difference here: the wheel always goes as input."""
        self._wheel("WheelDown", -1, wheelTimes, interval, waitTime, ratioX, ratioY, x, y)

    def WheelUp(self, wheelTimes=1, interval=0.05, waitTime=OPERATION_WAIT_TIME, ratioX=0.5, ratioY=0.5,
                x=None, y=None, api=False):
        self._wheel("WheelUp", 1, wheelTimes, interval, waitTime, ratioX, ratioY, x, y)

    # ---- patterns -----------------------------------------------------------------------------
    def GetValuePattern(self):
        """The value pattern, or None when the control has none."""
        element = self.Element
        if element.value is None and not element.editable:
            return None
        return _ValuePattern(self)

    def GetScrollPattern(self):
        return _ScrollPattern(self) if self.Element.scroll is not None else None


def _invokable(element) -> bool:
    invokable_types = {CONTROL_TYPE_IDS[n] for n in ("ButtonControl", "HyperlinkControl", "MenuItemControl",
                                                      "SplitButtonControl", "ListItemControl")}
    return (element.control_type in invokable_types or "on_invoke" in element.handlers
            or "on_click" in element.handlers)


class _InvokePattern:
    def __init__(self, control):
        self._control = control

    def Invoke(self, waitTime=OPERATION_WAIT_TIME):
        return self._control.Invoke(waitTime)


class _ValuePattern:
    def __init__(self, control):
        self._control = control

    @property
    def Value(self) -> str:
        return self._control.Element.value or ""

    @property
    def IsReadOnly(self) -> bool:
        return not self._control.Element.editable

    def SetValue(self, value: str, waitTime=OPERATION_WAIT_TIME) -> bool:
        element = self._control.Element
        if not element.editable:
            raise RuntimeError("the value is read-only")
        element.value = str(value)
        desktop().sleep(waitTime)
        return True


class ScrollAmount:
    LargeDecrement = 0
    SmallDecrement = 1
    NoAmount = 2
    LargeIncrement = 3
    SmallIncrement = 4


NO_SCROLL = -1.0
_NOTCHES = {ScrollAmount.LargeDecrement: 10, ScrollAmount.SmallDecrement: 3, ScrollAmount.NoAmount: 0,
            ScrollAmount.LargeIncrement: -10, ScrollAmount.SmallIncrement: -3}


class _ScrollPattern:
    """Scrolls through the element's `on_scroll` handler, else by handing
    its wheel handler the notches the amount stands for."""

    def __init__(self, control):
        self._control = control

    @property
    def VerticallyScrollable(self) -> bool:
        return bool(self._control.Element.scroll.vertical)

    @property
    def HorizontallyScrollable(self) -> bool:
        return bool(self._control.Element.scroll.horizontal)

    @property
    def VerticalScrollPercent(self) -> float:
        return self._control.Element.scroll.vertical_percent if self.VerticallyScrollable else NO_SCROLL

    def Scroll(self, horizontalAmount=ScrollAmount.NoAmount, verticalAmount=ScrollAmount.NoAmount,
               waitTime=OPERATION_WAIT_TIME) -> bool:
        _fault("Scroll", self._control._element)
        element = self._control.Element
        desk = desktop()
        if "on_scroll" in element.handlers:
            event = desk.dispatch(element, "scroll", horizontal=int(horizontalAmount), vertical=int(verticalAmount))
            if event.extra.get("result") is False:  # the handler refused the scroll
                desk.sleep(waitTime)
                return False
        else:
            notches = _NOTCHES.get(int(verticalAmount), 0)
            if notches:
                x, y = element.center()
                desk.dispatch(element, "wheel", x=x, y=y, delta=notches * c.WHEEL_DELTA)
        desk.sleep(waitTime)
        return True

    def SetScrollPercent(self, horizontalPercent, verticalPercent, waitTime=OPERATION_WAIT_TIME) -> bool:
        element = self._control.Element
        if verticalPercent != NO_SCROLL:
            element.scroll.vertical_percent = float(verticalPercent)
        desktop().sleep(waitTime)
        return True


def _search_method(type_name):
    def search(self, searchDepth=MAX_DEPTH, **criteria):
        return Control(search=_Search(self, type_name, dict(criteria, searchDepth=searchDepth)))

    search.__name__ = type_name
    search.__doc__ = f"A search for a descendant {type_name} (Name, SubName, RegexName, ClassName, " \
                     f"AutomationId, searchDepth, foundIndex)."
    return search


for _type_name in CONTROL_TYPE_IDS:
    setattr(Control, _type_name, _search_method(_type_name))


def GetRootControl() -> Control:
    """The desktop: its children are the shown top-level windows."""
    return Control(root=True)
