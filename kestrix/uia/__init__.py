"""kestrix.uia: the package's UI Automation layer.

On this machine it reads and drives the simulated desktop's element trees
(kestrix.sim); every click, wheel and key goes through the desktop's
synthesised input, and every wait through its virtual clock. The surface is
the one the package's modules use: `ControlFromHandle`, searches by control
type on a control (`ButtonControl(Name=..., searchDepth=..., foundIndex=...)`),
`FindAll`, `GetChildren`, `GetParentControl`, `GetProgenyControl`, `Exists`,
`Click`, `DoubleClick`, `Invoke`, `SetFocus`, `SendKeys`, `WheelDown`,
`WheelUp`, `ShortcutPaste`, `MoveCursorToInnerPos`, the value and scroll
patterns, `PressMouse`, `ReleaseMouse` and `RollIntoView`.
"""

from __future__ import annotations

from ..sim import constants as _c
from ..sim.element import CONTROL_TYPE_IDS as _IDS
from . import keys as _keys
from .control import (  # noqa: F401 - re-exported
    OPERATION_WAIT_TIME,
    Control,
    ElementNotAvailableError,
    GetRootControl,
    Rect,
    ScrollAmount,
    desktop as _desktop,
    set_search_timeout as SetGlobalSearchTimeout,
)

ROLL_MAX_STEPS = 60  # wheel notches RollIntoView tries before it gives up


class ControlType:
    """The UI Automation control type ids (ButtonControl = 50000, ...)."""


for _name, _id in _IDS.items():
    setattr(ControlType, _name, _id)


def ControlFromHandle(hwnd):
    """The control of a window, or None when the handle is no window."""
    window = _desktop().get(hwnd)
    return Control(window.element) if window is not None else None


def ControlFromPoint(x: int, y: int):
    element = _desktop().element_at(int(x), int(y))
    return Control(element) if element is not None else None


def GetFocusedControl():
    element = _desktop().key_target()
    return Control(element) if element is not None else None


def _top_level_search(type_name):
    def search(searchDepth=1, **criteria):
        return getattr(GetRootControl(), type_name)(searchDepth=searchDepth, **criteria)

    search.__name__ = type_name
    return search


for _name in _IDS:
    globals()[_name] = _top_level_search(_name)


# ---- the mouse and keyboard at screen points ------------------------------------------
def SetCursorPos(x: int, y: int) -> bool:
    return _desktop().SetCursorPos(int(x), int(y))


def GetCursorPos():
    return _desktop().GetCursorPos()


def MoveTo(x: int, y: int, moveSpeed: float = 1, waitTime: float = OPERATION_WAIT_TIME) -> None:
    desk = _desktop()
    desk.SetCursorPos(int(x), int(y))
    desk.sleep(waitTime)


def _mouse_fault(desk, op, args):
    fired, _ = desk.faults.check(f"uia.{op}", args)
    if fired:
        raise RuntimeError(f"uia.{op} failed")


def PressMouse(x: int, y: int, waitTime: float = OPERATION_WAIT_TIME) -> None:
    """Moves to (x, y) and holds the left button down. Fails as injected
    under "uia.PressMouse" (arguments x, y)."""
    desk = _desktop()
    _mouse_fault(desk, "PressMouse", (int(x), int(y)))
    desk.SetCursorPos(int(x), int(y))
    desk.mouse_event(_c.MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0)
    desk.sleep(waitTime)


def ReleaseMouse(waitTime: float = OPERATION_WAIT_TIME) -> None:
    """Releases the left button where the cursor is. Fails as injected
    under "uia.ReleaseMouse" (no arguments)."""
    desk = _desktop()
    _mouse_fault(desk, "ReleaseMouse", ())
    desk.mouse_event(_c.MOUSEEVENTF_LEFTUP, 0, 0, 0, 0)
    desk.sleep(waitTime)


def Click(x: int, y: int, waitTime: float = OPERATION_WAIT_TIME) -> None:
    desk = _desktop()
    desk.SetCursorPos(int(x), int(y))
    desk.mouse_event(_c.MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0)
    desk.sleep(0.05)
    desk.mouse_event(_c.MOUSEEVENTF_LEFTUP, 0, 0, 0, 0)
    desk.sleep(waitTime)


def WheelDown(wheelTimes: int = 1, interval: float = 0.05, waitTime: float = OPERATION_WAIT_TIME) -> None:
    _wheel(-1, wheelTimes, interval, waitTime)


def WheelUp(wheelTimes: int = 1, interval: float = 0.05, waitTime: float = OPERATION_WAIT_TIME) -> None:
    _wheel(1, wheelTimes, interval, waitTime)


def _wheel(sign, times, interval, wait):
    desk = _desktop()
    for _ in range(int(times)):
        desk.mouse_event(_c.MOUSEEVENTF_WHEEL, 0, 0, (sign * _c.WHEEL_DELTA) & 0xFFFFFFFF, 0)
        desk.sleep(interval)
    desk.sleep(wait)


def SendKeys(text: str, interval: float = 0.01, waitTime: float = OPERATION_WAIT_TIME, charMode=True) -> None:
    """Types `text` (key notation) into whatever has the keyboard focus."""
    desk = _desktop()
    _keys.send(desk, text, interval)
    desk.sleep(waitTime)


def RollIntoView(container: Control, item: Control, equal: bool = False, bias: int = 0) -> bool:
    """Wheels `container` until `item` lies inside it: its top at least
    `bias` pixels below the container's top and its bottom above the
    container's bottom (`equal` accepts touching edges). Gives up after
    ROLL_MAX_STEPS notches or when a notch moves nothing; returns whether
    the item is in view."""
    for _ in range(ROLL_MAX_STEPS + 1):
        box, rect = container.BoundingRectangle, item.BoundingRectangle
        top_limit = box.top + int(bias)
        above = rect.top < top_limit if equal else rect.top <= top_limit
        below = rect.bottom > box.bottom if equal else rect.bottom >= box.bottom
        if not above and not below:
            return True
        if above and below:  # taller than the view: its top is what counts
            below = False
        before = tuple(rect)
        if above:
            container.WheelUp(wheelTimes=1, waitTime=0.05)
        else:
            container.WheelDown(wheelTimes=1, waitTime=0.05)
        if tuple(item.BoundingRectangle) == before:
            return False
    return False
