"""The user's home folder of a scene, and files written at virtual time."""

from __future__ import annotations

import os

HOME_FOLDERS = ("Desktop", "Downloads", "Documents", "Pictures", "Videos", "Music")
# Address-bar display names of the home folders (Chinese, then English).
DISPLAY_FOLDERS = {
    "桌面": "Desktop", "Desktop": "Desktop", "下载": "Downloads", "Downloads": "Downloads",
    "文档": "Documents", "我的文档": "Documents", "Documents": "Documents", "图片": "Pictures",
    "Pictures": "Pictures", "视频": "Videos", "Videos": "Videos", "音乐": "Music", "Music": "Music",
}


_prepared_home: str | None = None


def prepare_home(root) -> str:
    """Makes `root` the user's home (HOME and USERPROFILE) with the standard
    folders in it; call before the modules that read the home at load."""
    global _prepared_home
    root = os.fspath(root)
    for name in HOME_FOLDERS:
        os.makedirs(os.path.join(root, name), exist_ok=True)
    os.environ["HOME"] = root
    os.environ["USERPROFILE"] = root
    _prepared_home = root
    return root


def home_root() -> str:
    """The scene's home: the folder that `prepare_home` made HOME.  Without
    one (or once HOME points elsewhere) there is none, so that a scene never
    reaches the real user's folders."""
    home = os.environ.get("HOME", "")
    if _prepared_home is None or os.path.realpath(home) != os.path.realpath(_prepared_home):
        raise RuntimeError("the simulated desktop has no home: call prepare_home(<temporary folder>) first")
    return home


def home_folder(*parts: str) -> str:
    return os.path.join(home_root(), *parts)


def inside(path, folder) -> bool:
    """Whether `path`, links and `..` resolved, lies inside `folder`."""
    path, folder = os.path.realpath(path), os.path.realpath(folder)
    return os.path.commonpath([path, folder]) == folder


def require_inside(path, folder) -> None:
    """Refuses (PermissionError) a path that resolves outside `folder`."""
    if not inside(path, folder):
        raise PermissionError(
            f"the simulated desktop writes only inside {os.fspath(folder)!r}, not {os.fspath(path)!r}")


def write_file(desk, path, data: bytes, *, append: bool = False, at: float | None = None, within=None) -> str:
    """Writes a real file whose modification time is the desktop's virtual
    time, or the virtual time `at` (a stale file).  With `within`, a path
    that resolves outside that folder is refused (PermissionError) and
    nothing is written."""
    path = os.fspath(path)
    if within is not None:
        require_inside(path, within)
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "ab" if append else "wb") as f:
        f.write(data)
    now = desk.time() if at is None else at
    os.utime(path, (now, now))
    return path
