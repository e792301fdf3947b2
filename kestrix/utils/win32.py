"""Top-level window enumeration by class."""

from __future__ import annotations

from .. import _platform


def enum_top_level_hwnds_by_class(class_name: str, visible_only: bool = True) -> list:
    """Handles of the top-level windows of that class, in z-order (topmost
    first); only the visible ones unless `visible_only` is false."""
    desk = _platform.current()
    found = []
    for hwnd in desk.EnumWindows():
        try:
            if desk.GetClassName(hwnd) != class_name:
                continue
            if visible_only and not desk.IsWindowVisible(hwnd):
                continue
        except Exception:  # a window that vanished meanwhile
            continue
        found.append(hwnd)
    return found


def snapshot_hwnds_for_classes(class_names, visible_only: bool = True) -> set:
    """The set of handles of the top-level windows of any of these classes
    (a single class name is accepted too)."""
    if isinstance(class_names, str):
        class_names = [class_names]
    snapshot = set()
    for name in class_names:
        snapshot.update(enum_top_level_hwnds_by_class(name, visible_only))
    return snapshot
