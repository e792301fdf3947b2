"""Win32 constants with their real values, as the modules and scenes use them."""

# Window messages.
WM_SETTEXT = 0x000C
WM_GETTEXT = 0x000D
WM_CLOSE = 0x0010
WM_KEYDOWN = 0x0100
WM_KEYUP = 0x0101
WM_CHAR = 0x0102
WM_COMMAND = 0x0111
WM_MOUSEMOVE = 0x0200
WM_LBUTTONDOWN = 0x0201
WM_LBUTTONUP = 0x0202
WM_RBUTTONDOWN = 0x0204
WM_RBUTTONUP = 0x0205
WM_MOUSEWHEEL = 0x020A
BM_CLICK = 0x00F5
WHEEL_DELTA = 120

# ShowWindow commands.
SW_HIDE = 0
SW_SHOWNORMAL = 1
SW_SHOWMINIMIZED = 2
SW_SHOWMAXIMIZED = 3
SW_SHOW = 5
SW_MINIMIZE = 6
SW_RESTORE = 9

# System metrics.
SM_CXSCREEN = 0
SM_CYSCREEN = 1
SM_XVIRTUALSCREEN = 76
SM_YVIRTUALSCREEN = 77
SM_CXVIRTUALSCREEN = 78
SM_CYVIRTUALSCREEN = 79
SM_CMONITORS = 80

MONITOR_DEFAULTTONULL = 0
MONITOR_DEFAULTTOPRIMARY = 1
MONITOR_DEFAULTTONEAREST = 2
MONITORINFOF_PRIMARY = 1

# Mouse input flags.
MOUSEEVENTF_MOVE = 0x0001
MOUSEEVENTF_LEFTDOWN = 0x0002
MOUSEEVENTF_LEFTUP = 0x0004
MOUSEEVENTF_RIGHTDOWN = 0x0008
MOUSEEVENTF_RIGHTUP = 0x0010
MOUSEEVENTF_MIDDLEDOWN = 0x0020
MOUSEEVENTF_MIDDLEUP = 0x0040
MOUSEEVENTF_WHEEL = 0x0800
MOUSEEVENTF_VIRTUALDESK = 0x4000
MOUSEEVENTF_ABSOLUTE = 0x8000

# Keyboard input flags and virtual keys.
KEYEVENTF_EXTENDEDKEY = 0x0001
KEYEVENTF_KEYUP = 0x0002
KEYEVENTF_UNICODE = 0x0004
VK_BACK = 0x08
VK_TAB = 0x09
VK_RETURN = 0x0D
VK_SHIFT = 0x10
VK_CONTROL = 0x11
VK_MENU = 0x12
VK_ESCAPE = 0x1B
VK_SPACE = 0x20
VK_PRIOR = 0x21
VK_NEXT = 0x22
VK_END = 0x23
VK_HOME = 0x24
VK_LEFT = 0x25
VK_UP = 0x26
VK_RIGHT = 0x27
VK_DOWN = 0x28
VK_DELETE = 0x2E
VK_F4 = 0x73

INPUT_MOUSE = 0
INPUT_KEYBOARD = 1

# Clipboard formats.
CF_TEXT = 1
CF_BITMAP = 2
CF_DIB = 8
CF_UNICODETEXT = 13
CF_HDROP = 15

# Dialog item of the default (OK / Save) button.
IDOK = 1
IDCANCEL = 2
IDYES = 6
IDNO = 7

# Names of the keys that key events and SendKeys use, by virtual key.
KEY_NAMES = {
    VK_BACK: "Back", VK_TAB: "Tab", VK_RETURN: "Enter", VK_SHIFT: "Shift",
    VK_CONTROL: "Ctrl", VK_MENU: "Alt", VK_ESCAPE: "Esc", VK_SPACE: "Space",
    VK_PRIOR: "PageUp", VK_NEXT: "PageDown", VK_END: "End", VK_HOME: "Home",
    VK_LEFT: "Left", VK_UP: "Up", VK_RIGHT: "Right", VK_DOWN: "Down",
    VK_DELETE: "Delete", VK_F4: "F4",
}
MODIFIER_KEYS = (VK_CONTROL, VK_MENU, VK_SHIFT)


def key_name(vk: int) -> str:
    """'Enter', 'C', '5', 'F4' ... for a virtual key."""
    vk = int(vk)
    if vk in KEY_NAMES:
        return KEY_NAMES[vk]
    if 0x30 <= vk <= 0x39 or 0x41 <= vk <= 0x5A:
        return chr(vk)
    if 0x70 <= vk <= 0x87:
        return f"F{vk - 0x6F}"
    return f"VK_{vk:#04x}"


def makelong(low: int, high: int) -> int:
    """MAKELONG: two 16-bit words packed into an unsigned 32-bit value."""
    return (int(low) & 0xFFFF) | ((int(high) & 0xFFFF) << 16)


def loword(value: int) -> int:
    return int(value) & 0xFFFF


def hiword(value: int) -> int:
    return (int(value) >> 16) & 0xFFFF


def signed16(word: int) -> int:
    word &= 0xFFFF
    return word - 0x10000 if word & 0x8000 else word
