"""Synthesised mouse and keyboard input: hit-tested, routed, logged."""

from __future__ import annotations

from . import constants as c
from .events import Event
from .faults import platform_call
from .window import DEFAULT

DOUBLE_CLICK_SECONDS = 0.5
_BUTTONS = {
    c.MOUSEEVENTF_LEFTDOWN: ("left", True), c.MOUSEEVENTF_LEFTUP: ("left", False),
    c.MOUSEEVENTF_RIGHTDOWN: ("right", True), c.MOUSEEVENTF_RIGHTUP: ("right", False),
    c.MOUSEEVENTF_MIDDLEDOWN: ("middle", True), c.MOUSEEVENTF_MIDDLEUP: ("middle", False),
}
# Which element handler an event kind goes to.
_HANDLER_OF = {
    "click": "on_click", "double_click": "on_double_click", "right_click": "on_right_click",
    "down": "on_mouse_down", "up": "on_mouse_up", "wheel": "on_wheel", "key_down": "on_key",
    "invoke": "on_invoke", "focus": "on_focus", "scroll": "on_scroll",
}


class InputCalls:
    """Cursor, buttons, keyboard and focus of the simulated desktop."""

    def __init__(self):
        self.cursor = (0, 0)
        self.keys_down: set[int] = set()
        self.focus_hwnd = 0
        self.focused_element = None
        self._pressed: dict[str, tuple] = {}
        # The keyboard focus each top-level window had when it left the
        # front, given back when it returns (as Windows does).
        self._focus_by_window: dict[int, tuple] = {}
        self._last_click = (None, float("-inf"))

    @property
    def held_buttons(self) -> set:
        """The mouse buttons held down now ("left", "right", "middle")."""
        return set(self._pressed)

    # ---- hit testing ---------------------------------------------------------------
    def element_at(self, x: int, y: int, within=None):
        """The deepest shown element under a screen point: in `within`'s
        top-level tree when given, else in the topmost window there."""
        window = within.top_level() if within is not None else self.window_at(x, y)
        if window is None:
            return None
        window = window.top_level()
        if not window.contains(x, y):
            return None
        best, best_depth = window.element, 0
        for element, depth in window.element.depth_walk():
            if element.visible and depth >= best_depth and element.contains(x, y) and _shown(element):
                best, best_depth = element, depth
        return best

    # ---- routing ---------------------------------------------------------------------
    def dispatch(self, element, kind: str, **fields) -> Event:
        """Logs an event and hands it to the element's handler for it, or
        the nearest ancestor's; editable elements type keys by default."""
        event = self.log.add(Event(kind, self.clock.time(), target=element, desktop=self, origin=element, **fields))
        name = _HANDLER_OF.get(kind)
        node = element
        while node is not None and name is not None:
            handler = node.handlers.get(name) or (node.handlers.get("on_click") if kind == "invoke" else None)
            result = handler(event) if handler is not None else DEFAULT
            if result is not DEFAULT:
                event.extra["handled_by"] = node
                event.extra["result"] = result
                return event
            if kind == "key_down" and node is element and node.editable and self._edit_key(node, event):
                event.extra["handled_by"] = node
                return event
            node = node.tree_parent()
        if kind == "key_down" and event.combo == "Alt+F4" and self.get(self.foreground):
            self.PostMessage(self.foreground, c.WM_CLOSE, 0, 0)
        if kind == "key_down" and event.combo == "Enter":
            self._press_default_button()
        return event

    def _press_default_button(self) -> None:
        """Enter that nothing took presses the foreground dialog's default
        button (id IDOK), as the dialog manager does."""
        dialog = self.get(self.foreground)
        if dialog is None or dialog.class_name != "#32770":
            return
        button = next((w for w in dialog.children if not w.destroyed and w.control_id == c.IDOK), None)
        if button is not None:
            self.dispatch(button.element, "click", button="left")

    def _edit_key(self, element, event) -> bool:
        """Default typing into an editable element: characters, Back,
        Ctrl+A / C / X / V. Returns whether the key was used."""
        value = element.value or ""
        selected = element.data.get("select_all", False)
        combo = event.combo
        if combo == "Ctrl+A":
            element.data["select_all"] = True
            return True
        if combo in ("Ctrl+C", "Ctrl+X"):
            if self.app_copy(value, element.owner_window) and combo == "Ctrl+X":
                element.value = ""
            return True
        if combo == "Ctrl+V":
            pasted = self.clipboard.text() or ""
            element.value = pasted if selected else value + pasted
        elif combo == "Back":
            element.value = "" if selected else value[:-1]
        elif event.char is not None and combo == event.char:
            element.value = event.char if selected else value + event.char
        else:
            return False
        element.data["select_all"] = False
        return True

    def key_target(self):
        """Where a key goes: the focused element of the foreground window,
        else the focused window's root element."""
        element = self.focused_element
        if element is not None and element.alive and element.owner_window.top_level().hwnd == self.foreground:
            return element
        window = self.get(self.focus_hwnd) or self.get(self.foreground)
        return window.element if window is not None else None

    def focus_element(self, element) -> None:
        """Gives the keyboard focus to an element (its window comes to the
        front)."""
        window = element.owner_window
        self._activate(window)
        self.focus_hwnd = window.hwnd
        self.focused_element = element
        handler = element.handlers.get("on_focus")
        event = self.log.add(Event("focus", self.clock.time(), target=element, desktop=self, origin=element))
        if handler is not None:
            handler(event)

    # ---- Win32 focus -----------------------------------------------------------------
    @platform_call
    def GetFocus(self):
        window = self.get(self.focus_hwnd)
        return window.hwnd if window is not None and window.top_level().hwnd == self.foreground else 0

    @platform_call
    def SetFocus(self, hwnd):
        previous = self.GetFocus()
        window = self._window(hwnd, "SetFocus")
        self._activate(window)
        self.focus_hwnd = window.hwnd
        self.focused_element = None
        return previous

    # ---- mouse -------------------------------------------------------------------------
    @platform_call
    def GetCursorPos(self):
        return self.cursor

    @platform_call
    def SetCursorPos(self, x, y):
        self._move_cursor(int(x), int(y))
        return True

    @platform_call
    def mouse_event(self, flags, dx=0, dy=0, data=0, extra_info=0):
        self._mouse(int(flags), int(dx), int(dy), int(data))

    def _move_cursor(self, x: int, y: int) -> None:
        left = min(m.rect[0] for m in self.monitors)
        top = min(m.rect[1] for m in self.monitors)
        right = max(m.rect[2] for m in self.monitors)
        bottom = max(m.rect[3] for m in self.monitors)
        self.cursor = (min(max(x, left), right - 1), min(max(y, top), bottom - 1))
        self.log.add(Event("move", self.clock.time(), x=self.cursor[0], y=self.cursor[1]))

    def _mouse(self, flags: int, dx: int, dy: int, data: int) -> None:
        if flags & c.MOUSEEVENTF_MOVE:
            if flags & c.MOUSEEVENTF_ABSOLUTE:
                self._move_cursor(*self._absolute_point(dx, dy, bool(flags & c.MOUSEEVENTF_VIRTUALDESK)))
            else:
                self._move_cursor(self.cursor[0] + dx, self.cursor[1] + dy)
        for bit, (button, down) in _BUTTONS.items():
            if flags & bit:
                self._button(button, down)
        if flags & c.MOUSEEVENTF_WHEEL:
            delta = data - (1 << 32) if data >= (1 << 31) else data
            x, y = self.cursor
            self.dispatch(self.element_at(x, y), "wheel", x=x, y=y, delta=delta)

    def _absolute_point(self, dx: int, dy: int, virtual: bool):
        if virtual:
            left = self.GetSystemMetrics(c.SM_XVIRTUALSCREEN)
            top = self.GetSystemMetrics(c.SM_YVIRTUALSCREEN)
            width = self.GetSystemMetrics(c.SM_CXVIRTUALSCREEN)
            height = self.GetSystemMetrics(c.SM_CYVIRTUALSCREEN)
        else:
            primary = next(m for m in self.monitors if m.primary)
            left, top = primary.rect[0], primary.rect[1]
            width, height = primary.rect[2] - left, primary.rect[3] - top
        return (left + round(dx * (width - 1) / 65535), top + round(dy * (height - 1) / 65535))

    def _button(self, button: str, down: bool) -> None:
        x, y = self.cursor
        element = self.element_at(x, y)
        now = self.clock.time()
        if down:
            window = self.window_at(x, y)
            if window is not None:
                self._activate(window)
                self.focus_hwnd = window.hwnd
                self.focused_element = element
            self._pressed[button] = (element, now)
            self.dispatch(element, "down", x=x, y=y, button=button)
            return
        pressed, since = self._pressed.pop(button, (None, now))
        held = now - since
        self.dispatch(element, "up", x=x, y=y, button=button, held=held)
        if element is None or pressed is not element:
            return
        if button == "left":
            last, last_time = self._last_click
            self.dispatch(element, "click", x=x, y=y, button=button, held=held)
            if last is element and now - last_time <= DOUBLE_CLICK_SECONDS:
                self.dispatch(element, "double_click", x=x, y=y, button=button)
                self._last_click = (None, float("-inf"))
            else:
                self._last_click = (element, now)
        elif button == "right":
            self.dispatch(element, "right_click", x=x, y=y, button=button)

    # ---- keyboard -----------------------------------------------------------------------
    @platform_call
    def keybd_event(self, vk, scan=0, flags=0, extra_info=0):
        self._key(int(vk), int(scan), int(flags))

    def _key(self, vk: int, scan: int, flags: int) -> None:
        now = self.clock.time()
        up = bool(flags & c.KEYEVENTF_KEYUP)
        if flags & c.KEYEVENTF_UNICODE:
            char = chr(scan)
            if up:
                self.log.add(Event("key_up", now, key=char, char=char))
            else:
                self.dispatch(self.key_target(), "key_down", key=char, char=char, combo=char)
            return
        name = c.key_name(vk)
        if up:
            self.keys_down.discard(vk)
            self.log.add(Event("key_up", now, key=name, vk=vk))
            return
        self.keys_down.add(vk)
        if vk in c.MODIFIER_KEYS:
            self.log.add(Event("key_down", now, target=self.key_target(), key=name, vk=vk))
            return
        mods = [n for k, n in ((c.VK_CONTROL, "Ctrl"), (c.VK_MENU, "Alt"), (c.VK_SHIFT, "Shift")) if k in self.keys_down]
        combo = "+".join(mods + [name])
        char = _typed_char(vk, mods)
        self.dispatch(self.key_target(), "key_down", key=name, vk=vk, combo=char or combo, char=char)

    @platform_call
    def SendInput(self, inputs):
        """Records as dicts {"type", "dx", "dy", "mouse_data", "vk",
        "scan", "flags"} or tuples in that order; returns how many went in."""
        count = 0
        for record in inputs:
            if not isinstance(record, dict):
                record = dict(zip(("type", "dx", "dy", "mouse_data", "vk", "scan", "flags"), record))
            if int(record.get("type", c.INPUT_MOUSE)) == c.INPUT_KEYBOARD:
                self._key(int(record.get("vk", 0)), int(record.get("scan", 0)), int(record.get("flags", 0)))
            else:
                self._mouse(int(record.get("flags", 0)), int(record.get("dx", 0)), int(record.get("dy", 0)),
                            int(record.get("mouse_data", 0)))
            count += 1
        return count


def _shown(element) -> bool:
    node = element
    while node is not None:
        if not node.visible:
            return False
        node = node.parent
    return True


def _typed_char(vk: int, mods: list) -> str | None:
    """The character a key types without Ctrl or Alt, else None."""
    if "Ctrl" in mods or "Alt" in mods:
        return None
    shift = "Shift" in mods
    if 0x41 <= vk <= 0x5A:
        return chr(vk) if shift else chr(vk).lower()
    if 0x30 <= vk <= 0x39 and not shift:
        return chr(vk)
    if vk == c.VK_SPACE:
        return " "
    return None
