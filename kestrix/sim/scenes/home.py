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


def prepare_home(root) -> str:
    """Makes `root` the user's home (HOME and USERPROFILE) with the standard
    folders in it; call before the modules that read the home at load."""
    root = os.fspath(root)
    for name in HOME_FOLDERS:
        os.makedirs(os.path.join(root, name), exist_ok=True)
    os.environ["HOME"] = root
    os.environ["USERPROFILE"] = root
    return root


def home_folder(*parts: str) -> str:
    return os.path.join(os.path.expanduser("~"), *parts)


def write_file(desk, path, data: bytes, *, append: bool = False, at: float | None = None) -> str:
    """Writes a real file whose modification time is the desktop's virtual
    time, or the virtual time `at` (a stale file)."""
    path = os.fspath(path)
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "ab" if append else "wb") as f:
        f.write(data)
    now = desk.time() if at is None else at
    os.utime(path, (now, now))
    return path
