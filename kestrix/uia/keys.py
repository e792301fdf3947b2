"""The key notation of SendKeys: "{Enter}", "{Ctrl}c", "{PGDN}", "{Down 3}"."""

from __future__ import annotations

import re

from ..sim import constants as c

MODIFIERS = {"ctrl": c.VK_CONTROL, "control": c.VK_CONTROL, "alt": c.VK_MENU, "shift": c.VK_SHIFT}
NAMED = {
    "enter": c.VK_RETURN, "return": c.VK_RETURN, "esc": c.VK_ESCAPE, "escape": c.VK_ESCAPE,
    "tab": c.VK_TAB, "back": c.VK_BACK, "backspace": c.VK_BACK, "delete": c.VK_DELETE,
    "del": c.VK_DELETE, "space": c.VK_SPACE, "home": c.VK_HOME, "end": c.VK_END,
    "pageup": c.VK_PRIOR, "pgup": c.VK_PRIOR, "prior": c.VK_PRIOR,
    "pagedown": c.VK_NEXT, "pgdn": c.VK_NEXT, "next": c.VK_NEXT,
    "up": c.VK_UP, "down": c.VK_DOWN, "left": c.VK_LEFT, "right": c.VK_RIGHT,
}
_TOKEN = re.compile(r"\{([^{}]+)\}|(.)", re.S)


def _named_key(name: str) -> int:
    key = name.strip().lower()
    if key in NAMED:
        return NAMED[key]
    if re.fullmatch(r"f([1-9]|1[0-9]|2[0-4])", key):
        return 0x6F + int(key[1:])
    if len(key) == 1 and key.isascii() and key.isalnum():
        return ord(key.upper())
    raise ValueError(f"unknown key {{{name}}} in SendKeys")


def parse(text: str):
    """[(modifier vks, vk or None, char or None), ...]: one entry per key
    stroke; a char without a vk is typed as a Unicode character."""
    strokes, held = [], []
    for match in _TOKEN.finditer(text):
        braced, char = match.group(1), match.group(2)
        if braced is not None:
            parts = braced.split()
            name = parts[0]
            repeat = int(parts[1]) if len(parts) > 1 and parts[1].isdigit() else 1
            if name.lower() in MODIFIERS and repeat == 1 and len(parts) == 1:
                held.append(MODIFIERS[name.lower()])
                continue
            vk = _named_key(name)
            strokes += [(tuple(held), vk, None)] * repeat
        elif char.isascii() and char.isalnum():
            vk = ord(char.upper())
            mods = list(held)
            if char.isupper():
                mods.append(c.VK_SHIFT)
            strokes.append((tuple(mods), vk, None))
        elif char == " ":
            strokes.append((tuple(held), c.VK_SPACE, None))
        elif char == "\n":
            strokes.append((tuple(held), c.VK_RETURN, None))
        else:
            strokes.append((tuple(held), None, char))
        held = []
    return strokes


def send(desktop, text: str, interval: float = 0.01) -> None:
    """Presses the keys of `text` through the desktop's keyboard."""
    for mods, vk, char in parse(text):
        for m in mods:
            desktop.keybd_event(m, 0, 0, 0)
        if vk is not None:
            desktop.keybd_event(vk, 0, 0, 0)
            desktop.keybd_event(vk, 0, c.KEYEVENTF_KEYUP, 0)
        else:
            desktop.keybd_event(0, ord(char), c.KEYEVENTF_UNICODE, 0)
            desktop.keybd_event(0, ord(char), c.KEYEVENTF_UNICODE | c.KEYEVENTF_KEYUP, 0)
        for m in reversed(mods):
            desktop.keybd_event(m, 0, c.KEYEVENTF_KEYUP, 0)
        if interval > 0:
            desktop.sleep(interval)
