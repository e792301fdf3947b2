"""The simulated Windows desktop: windows, messages, monitors, processes.

Every public method named like a Win32 function is a platform call: it
answers as the Win32 call (through pywin32) would, and it can be made to
fail with `desktop.faults.inject(...)`. Scenes build the world with
`process`, `window` and `Element`s, schedule changes on `clock`, and assert
on `log`.
"""

from __future__ import annotations

import itertools
from collections import deque

from . import constants as c
from .clipboard import Clipboard
from .clipboard_calls import ClipboardCalls
from .clock import VirtualClock
from .events import Event, InputLog
from .faults import ERROR_INVALID_WINDOW_HANDLE, Faults, Win32Error, platform_call
from .input import InputCalls
from .window import DEFAULT, Process, Window

# Simulated process ids start above Linux's largest possible pid (2**22),
# so no call can ever name a real process by accident.
FIRST_PID = 5_000_000
FIRST_HWND = 0x10010
HWND_STEP = 0x10  # the spacing of simulated handles


class Monitor:
    def __init__(self, rect, work=None, primary=False):
        self.rect = tuple(int(v) for v in rect)
        self.work = tuple(int(v) for v in (work or rect))
        self.primary = primary


class Desktop(InputCalls, ClipboardCalls):
    is_simulated = True

    def __init__(self, monitors=None, *, clock: VirtualClock | None = None):
        self.clock = clock or VirtualClock()
        self.log = InputLog()
        self.faults = Faults()
        self.clipboard = Clipboard()
        if monitors is None:
            monitors = [Monitor((0, 0, 1920, 1080), (0, 0, 1920, 1040), primary=True)]
        self.monitors = [m if isinstance(m, Monitor) else Monitor(*m) for m in monitors]
        if not any(m.primary for m in self.monitors):
            self.monitors[0].primary = True
        self._windows: dict[int, Window] = {}
        self._zorder: list[Window] = []  # top-level windows, topmost first
        self._hwnds = itertools.count(FIRST_HWND, HWND_STEP)
        self._pids = itertools.count(FIRST_PID, 4)
        self.processes: dict[int, Process] = {}
        self.shell = self.process("explorer.exe")
        self.host = self.process("python.exe")  # the process the modules run in
        self.foreground = 0
        self._posted: deque = deque()
        self.clock.on_advance.append(self.pump)
        InputCalls.__init__(self)

    # ---- building the world ----------------------------------------------------
    def process(self, name: str) -> Process:
        proc = Process(next(self._pids), name)
        self.processes[proc.pid] = proc
        return proc

    def window(self, class_name: str, title: str = "", rect=(0, 0, 0, 0), *, parent: Window | None = None,
               visible: bool = True, control_id: int = 0, process: Process | None = None,
               foreground: bool | None = None, **options) -> Window:
        """Creates a window on top of its siblings. A visible top-level
        window becomes the foreground window unless `foreground` is False."""
        if parent is not None and parent.destroyed:
            raise ValueError("the parent window is destroyed")
        proc = process or (parent.process if parent is not None else self.shell)
        tid = proc.next_thread
        window = Window(self, next(self._hwnds), class_name, title, rect, parent=parent, visible=visible,
                        control_id=control_id, process=proc, thread_id=tid, **options)
        self._windows[window.hwnd] = window
        if parent is None:
            self._zorder.insert(0, window)
            if visible and foreground is not False:
                self._activate(window)
        else:
            parent.children.append(window)
        return window

    def get(self, hwnd) -> Window | None:
        """The live window of a handle, or None."""
        window = self._windows.get(_handle(hwnd))
        return None if window is None or window.destroyed else window

    def windows(self):
        """Live top-level windows, topmost first."""
        return [w for w in self._zorder if not w.destroyed]

    def destroy(self, window: Window) -> None:
        """Destroys a window and its descendants at once (no WM_CLOSE)."""
        if window.destroyed:
            return
        for child in list(window.children):
            self.destroy(child)
        window.destroyed = True
        if window.parent is None:
            self._zorder.remove(window)
        if self.foreground == window.hwnd:
            # The next window comes to the front with the focus it had when
            # it left it (a dialog's name box after its prompt closed).
            nxt = next((w for w in self._zorder if w.visible), None)
            self.foreground = nxt.hwnd if nxt else 0
            if nxt is not None:
                self.focus_hwnd, self.focused_element = self._restored_focus(nxt)
        if self.focus_hwnd and self.get(self.focus_hwnd) is None:
            self.focus_hwnd = self.foreground
        self.log.add(Event("close", self.clock.time(), target=window))

    def _activate(self, window: Window) -> None:
        window = window.top_level()
        if window in self._zorder:
            self._zorder.remove(window)
            self._zorder.insert(0, window)
        if self.foreground != window.hwnd:
            if self.get(self.foreground) is not None:
                self._focus_by_window[self.foreground] = (self.focus_hwnd, self.focused_element)
            self.foreground = window.hwnd
            self.focus_hwnd, self.focused_element = self._restored_focus(window)
            self.log.add(Event("foreground", self.clock.time(), target=window))

    def _restored_focus(self, window: Window):
        """The focus `window` had when it last left the front, while that
        window and element still live in it; else the window itself."""
        focus_hwnd, element = self._focus_by_window.pop(window.hwnd, (0, None))
        focused = self.get(focus_hwnd)
        if focused is None or focused.top_level() is not window:
            return window.hwnd, None
        if element is not None and not (element.alive and element.owner_window.top_level() is window):
            element = None
        return focused.hwnd, element

    def _window(self, hwnd, funcname: str) -> Window:
        window = self.get(hwnd)
        if window is None:
            raise Win32Error(ERROR_INVALID_WINDOW_HANDLE, funcname, "Invalid window handle.")
        return window

    # ---- enumeration and lookup --------------------------------------------------
    @platform_call
    def EnumWindows(self):
        return [w.hwnd for w in self._zorder if not w.destroyed]

    @platform_call
    def EnumChildWindows(self, parent):
        return [w.hwnd for w in self._window(parent, "EnumChildWindows").descendants()]

    @platform_call
    def FindWindow(self, class_name=None, title=None):
        for w in self._zorder:
            if not w.destroyed and _matches(w, class_name, title):
                return w.hwnd
        return 0

    @platform_call
    def FindWindowEx(self, parent, child_after, class_name=None, title=None):
        if _handle(parent):
            siblings = self._window(parent, "FindWindowEx").children
        else:
            siblings = self._zorder
        siblings = [w for w in siblings if not w.destroyed]
        start = 0
        if _handle(child_after):
            after = self._window(child_after, "FindWindowEx")
            if after not in siblings:
                return 0
            start = siblings.index(after) + 1
        for w in siblings[start:]:
            if _matches(w, class_name, title):
                return w.hwnd
        return 0

    @platform_call
    def GetParent(self, hwnd):
        window = self._window(hwnd, "GetParent")
        return window.parent.hwnd if window.parent else 0

    @platform_call
    def WindowFromPoint(self, point):
        x, y = (int(v) for v in point)
        window = self.window_at(x, y)
        return window.hwnd if window else 0

    def window_at(self, x: int, y: int) -> Window | None:
        """The deepest shown window under a screen point."""
        for top in self._zorder:
            if top.destroyed or not top.visible or top.minimized or not top.contains(x, y):
                continue
            found = top
            for child in top.descendants():
                if child.shown and child.contains(x, y):
                    found = child
            return found
        return None

    # ---- queries -----------------------------------------------------------------
    @platform_call
    def IsWindow(self, hwnd):
        return self.get(hwnd) is not None

    @platform_call
    def IsWindowVisible(self, hwnd):
        window = self.get(hwnd)
        return bool(window and window.shown)

    @platform_call
    def GetClassName(self, hwnd):
        return self._window(hwnd, "GetClassName").class_name

    @platform_call
    def GetWindowText(self, hwnd):
        window = self.get(hwnd)
        return window.title if window else ""

    @platform_call
    def GetWindowRect(self, hwnd):
        return self._window(hwnd, "GetWindowRect").rect

    @platform_call
    def GetClientRect(self, hwnd):
        left, top, right, bottom = self._window(hwnd, "GetClientRect").rect
        return (0, 0, right - left, bottom - top)

    @platform_call
    def ScreenToClient(self, hwnd, point):
        left, top, _, _ = self._window(hwnd, "ScreenToClient").rect
        return (int(point[0]) - left, int(point[1]) - top)

    @platform_call
    def ClientToScreen(self, hwnd, point):
        left, top, _, _ = self._window(hwnd, "ClientToScreen").rect
        return (int(point[0]) + left, int(point[1]) + top)

    @platform_call
    def GetDlgItem(self, dialog, control_id):
        window = self._window(dialog, "GetDlgItem")
        for child in window.children:
            if not child.destroyed and child.control_id == int(control_id):
                return child.hwnd
        raise Win32Error(1421, "GetDlgItem", "Control ID not found.")

    @platform_call
    def GetDlgCtrlID(self, hwnd):
        return self._window(hwnd, "GetDlgCtrlID").control_id

    @platform_call
    def GetWindowThreadProcessId(self, hwnd):
        window = self.get(hwnd)
        if window is None:
            return (0, 0)
        return (window.thread_id, window.process.pid)

    # ---- foreground, show, move ---------------------------------------------------
    @platform_call
    def GetForegroundWindow(self):
        return self.foreground if self.get(self.foreground) else 0

    @platform_call
    def SetForegroundWindow(self, hwnd):
        window = self._window(hwnd, "SetForegroundWindow")
        if not window.shown:
            return False
        window.top_level().minimized = False
        self._activate(window)
        return True

    @platform_call
    def ShowWindow(self, hwnd, cmd):
        window = self._window(hwnd, "ShowWindow")
        was_visible = window.visible
        cmd = int(cmd)
        if cmd == c.SW_HIDE:
            window.visible = False
        elif cmd in (c.SW_MINIMIZE, c.SW_SHOWMINIMIZED):
            window.visible, window.minimized = True, True
        else:
            window.visible, window.minimized = True, False
        return was_visible

    @platform_call
    def MoveWindow(self, hwnd, x, y, width, height, repaint=True):
        window = self._window(hwnd, "MoveWindow")
        window.move_to(int(x), int(y), int(width), int(height))
        return True

    # ---- messages ------------------------------------------------------------------
    @platform_call
    def PostMessage(self, hwnd, message, wparam=0, lparam=0):
        window = self._window(hwnd, "PostMessage")
        self._posted.append((window, int(message), wparam, lparam))
        return True

    @platform_call
    def SendMessage(self, hwnd, message, wparam=0, lparam=0):
        window = self._window(hwnd, "SendMessage")
        return self.deliver(window, int(message), wparam, lparam, posted=False)

    def pump(self) -> None:
        """Delivers the posted messages (the clock does this before it
        advances)."""
        while self._posted:
            window, message, wparam, lparam = self._posted.popleft()
            if not window.destroyed:
                self.deliver(window, message, wparam, lparam, posted=True)

    def deliver(self, window: Window, message: int, wparam=0, lparam=0, *, posted=False):
        event = self.log.add(Event("message", self.clock.time(), target=window, message=message,
                                   wparam=wparam, lparam=lparam, posted=posted, desktop=self))
        handler = window.handlers.get(message)
        if handler is not None:
            result = handler(event)
            if result is not DEFAULT:
                return 0 if result is None else result
        return self._default_message(window, message, wparam, lparam)

    def _default_message(self, window, message, wparam, lparam):
        if message == c.WM_CLOSE:
            self.close(window)
        elif message == c.BM_CLICK:
            self.dispatch(window.element, "click", button="left")
        elif message == c.WM_MOUSEWHEEL:
            x, y = c.signed16(c.loword(lparam)), c.signed16(c.hiword(lparam))
            delta = c.signed16(c.hiword(wparam))
            # The point is in screen coordinates: the window scrolls what
            # lies under it, and nothing when it lies outside the window.
            target = self.element_at(x, y, within=window) if window.contains(x, y) else None
            if target is not None:
                self.dispatch(target, "wheel", x=x, y=y, delta=delta)
        elif message == c.WM_SETTEXT:
            window.title = str(lparam)
            return 1
        elif message == c.WM_GETTEXT:
            return window.title
        return 0

    def close(self, window: Window) -> bool:
        """What WM_CLOSE does by default: asks `on_close`, then destroys."""
        if window.destroyed:
            return False
        if window.on_close is not None and window.on_close(window) is False:
            return False
        self.destroy(window)
        return True

    # ---- monitors and metrics -------------------------------------------------------
    def _monitor_handle(self, index: int) -> int:
        return 0x10001 + index

    def _monitor(self, handle) -> Monitor:
        index = int(handle) - 0x10001
        if not 0 <= index < len(self.monitors):
            raise Win32Error(87, "GetMonitorInfo", "The parameter is incorrect.")
        return self.monitors[index]

    @platform_call
    def EnumDisplayMonitors(self):
        return [self._monitor_handle(i) for i in range(len(self.monitors))]

    @platform_call
    def MonitorFromPoint(self, point, flags=c.MONITOR_DEFAULTTONULL):
        x, y = (int(v) for v in point)
        for i, m in enumerate(self.monitors):
            if m.rect[0] <= x < m.rect[2] and m.rect[1] <= y < m.rect[3]:
                return self._monitor_handle(i)
        return self._fallback_monitor((x, y, x + 1, y + 1), flags)

    @platform_call
    def MonitorFromWindow(self, hwnd, flags=c.MONITOR_DEFAULTTONULL):
        rect = self._window(hwnd, "MonitorFromWindow").rect
        best, best_area = None, 0
        for i, m in enumerate(self.monitors):
            area = _overlap(rect, m.rect)
            if area > best_area:
                best, best_area = i, area
        if best is not None:
            return self._monitor_handle(best)
        return self._fallback_monitor(rect, flags)

    def _fallback_monitor(self, rect, flags):
        flags = int(flags)
        if flags == c.MONITOR_DEFAULTTOPRIMARY:
            return self._monitor_handle(next(i for i, m in enumerate(self.monitors) if m.primary))
        if flags == c.MONITOR_DEFAULTTONEAREST:
            cx, cy = (rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2
            distances = [_distance(cx, cy, m.rect) for m in self.monitors]
            return self._monitor_handle(distances.index(min(distances)))
        return 0

    @platform_call
    def GetMonitorInfo(self, monitor):
        m = self._monitor(monitor)
        return {"Monitor": m.rect, "Work": m.work, "Flags": c.MONITORINFOF_PRIMARY if m.primary else 0,
                "Device": f"\\\\.\\DISPLAY{self.monitors.index(m) + 1}"}

    @platform_call
    def GetSystemMetrics(self, index):
        primary = next(m for m in self.monitors if m.primary)
        left = min(m.rect[0] for m in self.monitors)
        top = min(m.rect[1] for m in self.monitors)
        right = max(m.rect[2] for m in self.monitors)
        bottom = max(m.rect[3] for m in self.monitors)
        table = {
            c.SM_CXSCREEN: primary.rect[2] - primary.rect[0],
            c.SM_CYSCREEN: primary.rect[3] - primary.rect[1],
            c.SM_XVIRTUALSCREEN: left,
            c.SM_YVIRTUALSCREEN: top,
            c.SM_CXVIRTUALSCREEN: right - left,
            c.SM_CYVIRTUALSCREEN: bottom - top,
            c.SM_CMONITORS: len(self.monitors),
        }
        return table.get(int(index), 0)

    # ---- processes ------------------------------------------------------------------
    @platform_call
    def ProcessName(self, pid):
        proc = self.processes.get(int(pid))
        return proc.name if proc is not None and proc.alive else None

    @platform_call
    def TerminateProcess(self, pid):
        proc = self.processes.get(int(pid))
        if proc is None or not proc.alive:
            return False
        proc.alive = False
        proc.terminated_at = self.clock.time()
        for window in [w for w in self._zorder if w.process is proc]:
            self.destroy(window)
        self.log.add(Event("terminate", self.clock.time(), target=proc))
        return True

    @platform_call
    def GetCurrentProcessId(self):
        return self.host.pid

    # ---- clock ------------------------------------------------------------------------
    def time(self):
        return self.clock.time()

    def monotonic(self):
        return self.clock.monotonic()

    def perf_counter(self):
        return self.clock.perf_counter()

    def sleep(self, seconds):
        self.clock.sleep(seconds)


def _handle(hwnd) -> int:
    try:
        return int(hwnd or 0)
    except (TypeError, ValueError):
        return 0


def _matches(window: Window, class_name, title) -> bool:
    if class_name is not None and class_name != "" and window.class_name != class_name:
        return False
    if title is not None and window.title != title:
        return False
    return True


def _overlap(a, b) -> int:
    w = min(a[2], b[2]) - max(a[0], b[0])
    h = min(a[3], b[3]) - max(a[1], b[1])
    return w * h if w > 0 and h > 0 else 0


def _distance(x, y, rect) -> float:
    dx = max(rect[0] - x, 0, x - rect[2])
    dy = max(rect[1] - y, 0, y - rect[3])
    return (dx * dx + dy * dy) ** 0.5
