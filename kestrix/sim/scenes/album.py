"""A vendor photo-album mini-program window and its save dialogs."""

from __future__ import annotations

from dataclasses import dataclass, field

from .save_as import save_as_dialog
from .windows import MINIAPP_EXE, WECHAT_EXE, miniapp_window, process

ALBUM_CLASS = "Chrome_WidgetWin_0"


@dataclass
class AlbumFile:
    """One file of a post: its proposed name, its bytes, picture or video."""
    name: str
    data: bytes
    video: bool = False


@dataclass
class Album:
    window: object
    download: object  # the "下载" text
    counter: object | None
    dialogs: list = field(default_factory=list)  # SaveAsDialog, in opening order
    saved: list = field(default_factory=list)    # paths the dialogs saved to

    @property
    def page(self):
        return self.window.page


def _owner(desk, owner):
    if owner == "album":
        return desk.process(MINIAPP_EXE)  # a process of its own
    if owner == "client":
        return process(desk, WECHAT_EXE)
    if owner == "host":
        return desk.host
    return owner


def album_window(desk, title: str = "微商相册", rect=(1200, 40, 1620, 1000), *, owner="album", files=(),
                 folder: str = "下载", counter: str | None = "1/3", post_text: str | None = None,
                 drop_list: bool = True, drop_files=None, refuse_close: bool = False, stop_after: int | None = None,
                 dialog_gap: float = 0.3, copy_delay: float = 0.3, first_write_delay: float = 0.0,
                 download_rect=None, counter_rect=None) -> Album:
    """An album window ("Chrome_WidgetWin_0" titled `title`) of its own
    process (`owner` "album"), the client's ("client") or the host's
    ("host"). Its page shows the Text "下载" and, right after it, the
    `counter` text. Clicking "下载" opens one "Save Image" (or, for a video,
    "Save Video") dialog per file of `files` into `folder`, each
    `dialog_gap` s after the previous Save, at most `stop_after` of them;
    after the last Save the album copies `post_text` and, with `drop_list`,
    the saved paths (or `drop_files` when given) as CF_HDROP. `refuse_close` makes it ignore WM_CLOSE
    and Alt+F4."""
    window = miniapp_window(desk, title=title, rect=rect, class_name=ALBUM_CLASS, owner_process=_owner(desk, owner))
    left, top, right, _ = window.rect
    download_rect = download_rect or (right - 140, top + 600, right - 100, top + 620)
    counter_rect = counter_rect or (right - 90, top + 602, right - 50, top + 620)
    files = [f if isinstance(f, AlbumFile) else AlbumFile(*f) for f in files]
    limit = len(files) if stop_after is None else min(stop_after, len(files))
    album = Album(window, None, None)

    def open_dialog(index: int) -> None:
        item = files[index]
        album.dialogs.append(save_as_dialog(
            desk, title="Save Video" if item.video else "Save Image", folder=folder, file_name=item.name,
            content=item.data, owner_process=window.process, on_saved=lambda path: saved(index, path),
            first_write_delay=first_write_delay if index == 0 else 0.0, replace_prompt=True))

    def saved(index: int, path: str) -> None:
        album.saved.append(path)
        if index + 1 < limit:
            desk.clock.after(dialog_gap, lambda: open_dialog(index + 1))
        elif limit == len(files):
            desk.clock.after(copy_delay, copy_post)

    def copy_post() -> None:
        if post_text is not None or drop_list:
            dropped = [str(f) for f in drop_files] if drop_files is not None else list(album.saved)
            desk.app_copy(post_text, window, files=dropped if drop_list else None)

    def start(_event) -> None:
        if files and not album.dialogs:
            desk.clock.after(dialog_gap, lambda: open_dialog(0))

    album.download = window.page.text("下载", download_rect, on_click=start)
    if counter is not None:
        album.counter = window.page.text(counter, counter_rect)
    if refuse_close:
        window.on_close = lambda _w: False
    return album
