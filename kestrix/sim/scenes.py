"""Scene builders: the client's windows, mini-program pages, the system Save
As dialog and the image preview, on a simulated desktop, plus a temporary
home folder. Tests compose them:

    home = scenes.prepare_home(tmp_path)          # before the modules load
    desk = sim.Desktop()
    main = scenes.main_window(desk)
    app = scenes.miniapp_window(desk, title="商品笔记")
    app.page.button("下载", (100, 900, 200, 940), on_click=lambda e: ...)
    dialog = scenes.save_as_dialog(desk, folder="桌面", file_name="note.zip",
                                   content=scenes.zip_bytes({"1.jpg": scenes.image_bytes()}))
"""

from __future__ import annotations

import io
import os
import zipfile

from . import constants as c
from .element import Element, ScrollState
from .window import DEFAULT

HOME_FOLDERS = ("Desktop", "Downloads", "Documents", "Pictures", "Videos", "Music")
# Address-bar display names of the home folders (Chinese, then English).
DISPLAY_FOLDERS = {
    "桌面": "Desktop", "Desktop": "Desktop", "下载": "Downloads", "Downloads": "Downloads",
    "文档": "Documents", "我的文档": "Documents", "Documents": "Documents", "图片": "Pictures",
    "Pictures": "Pictures", "视频": "Videos", "Videos": "Videos", "音乐": "Music", "Music": "Music",
}
WECHAT_EXE = "WeChat.exe"
MINIAPP_EXE = "WeChatAppEx.exe"
TITLE_BAR = 32       # height of a simulated window's title bar
WHEEL_STEP_PX = 40   # how far one wheel notch scrolls a page


# ---- home folder --------------------------------------------------------------------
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


# ---- files of a scene -----------------------------------------------------------------
def write_file(desk, path, data: bytes, *, append: bool = False) -> str:
    """Writes a real file whose modification time is the desktop's virtual
    time."""
    path = os.fspath(path)
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "ab" if append else "wb") as f:
        f.write(data)
    now = desk.time()
    os.utime(path, (now, now))
    return path


def image_bytes(fmt: str = "PNG", size=(64, 48), color=(200, 80, 40)) -> bytes:
    """A small real image (PNG, JPEG, GIF, BMP) made with Pillow."""
    from PIL import Image

    buffer = io.BytesIO()
    Image.new("RGB", size, color).save(buffer, format=fmt)
    return buffer.getvalue()


def zip_bytes(files: dict) -> bytes:
    """A real ZIP archive of {member name: bytes}."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in files.items():
            archive.writestr(name, data)
    return buffer.getvalue()


# ---- processes and the client's main window ---------------------------------------------
def process(desk, name: str):
    """The scene's process of that executable name (made once)."""
    for proc in desk.processes.values():
        if proc.name == name and proc.alive:
            return proc
    return desk.process(name)


def main_window(desk, title: str = "微信", rect=(100, 60, 1100, 800)):
    """The client's main window, class "WeChatMainWndForPC"."""
    return desk.window("WeChatMainWndForPC", title, rect, process=process(desk, WECHAT_EXE))


# ---- mini-program windows and pages ------------------------------------------------------
class Page:
    """The page of a mini-program window: a document element whose
    scrollable content moves with the wheel (WHEEL_STEP_PX per notch),
    between the top and `content_height`."""

    def __init__(self, window, render, document: Element, content_height: int | None = None):
        self.window = window
        self.render = render
        self.document = document
        self.content_height = content_height
        self.offset = 0  # how far the content is scrolled down
        self._content: list[Element] = []
        document.on("on_wheel", self._on_wheel)

    @property
    def view(self):
        left, top, right, bottom = self.render.rect
        return left, top, right, bottom

    def add(self, element: Element, *, scrolls: bool = True) -> Element:
        """Adds an element (rect in screen pixels at the current scroll)."""
        self.document.add(element)
        if scrolls:
            self._content.append(element)
        return element

    def text(self, name: str, rect, **options) -> Element:
        return self.add(Element("TextControl", name, rect=rect, **options))

    def button(self, name: str, rect, on_click=None, **options) -> Element:
        return self.add(Element("ButtonControl", name, rect=rect, on_click=on_click, **options))

    def image(self, rect, name: str = "", **options) -> Element:
        return self.add(Element("ImageControl", name, rect=rect, **options))

    def group(self, name: str, rect, *children, **options) -> Element:
        return self.add(Element("GroupControl", name, rect=rect, children=children, **options))

    def max_offset(self) -> int:
        if self.content_height is None:
            bottoms = [e.rect[3] + self.offset for e in self._content] or [0]
            height = max(bottoms) - self.view[1]
        else:
            height = self.content_height
        return max(0, height - (self.view[3] - self.view[1]))

    def scroll_by(self, dy: int) -> int:
        """Scrolls the content down by dy pixels (up when negative) within
        its bounds; returns how far it moved."""
        target = min(max(self.offset + int(dy), 0), self.max_offset())
        moved = target - self.offset
        if moved:
            self.offset = target
            for element in self._content:
                element.move(0, -moved)
        return moved

    def _on_wheel(self, event):
        notches = -int((event.delta or 0) / c.WHEEL_DELTA)  # a notch down (-120) scrolls down
        self.scroll_by(notches * WHEEL_STEP_PX)


def miniapp_window(desk, title: str = "商品笔记", rect=(1200, 40, 1620, 1000), *, class_name="Chrome_WidgetWin_0",
                   document_name: str = "Page-Frame", content_height: int | None = None, visible: bool = True):
    """A mini-program window: class "Chrome_WidgetWin_0" with a
    "Chrome_RenderWidgetHostHWND" child below its title bar, whose document
    element holds the page (`window.page`, a Page)."""
    window = desk.window(class_name, title, rect, process=process(desk, MINIAPP_EXE), visible=visible)
    left, top, right, bottom = window.rect
    render = desk.window("Chrome_RenderWidgetHostHWND", "Chrome Legacy Window", (left, top + TITLE_BAR, right, bottom),
                         parent=window, element=Element("DocumentControl", document_name, scroll=ScrollState()))
    window.page = Page(window, render, render.element, content_height)
    return window


# ---- the system Save As dialog -------------------------------------------------------------
class SaveAsDialog:
    """The dialog's windows and what its Save did."""

    def __init__(self, window, address, edit, save_button, cancel_button):
        self.window = window
        self.address = address
        self.edit = edit
        self.save_button = save_button
        self.cancel_button = cancel_button
        self.saved_path: str | None = None

    @property
    def file_name(self) -> str:
        return self.edit.element.value or ""


def folder_of_address(address: str) -> str:
    """The real folder an address-bar text stands for in the scene's home."""
    text = address.strip().rstrip("\\/")
    if os.path.isabs(text):
        return text
    head, _, rest = text.replace("/", "\\").partition("\\")
    if head in DISPLAY_FOLDERS:
        return os.path.join(home_folder(DISPLAY_FOLDERS[head]), *[p for p in rest.split("\\") if p])
    return home_folder("Desktop")


def save_as_dialog(desk, *, title: str = "另存为", folder: str = "桌面", file_name: str = "download.zip",
                   content: bytes = b"", address_prefix: str = "地址: ", grow_chunks: int = 1,
                   grow_interval: float = 1.0, save_caption: str = "保存(&S)", save_id: int = c.IDOK,
                   rect=(560, 240, 1360, 840), owner_process=None, on_saved=None):
    """The system Save As dialog ("#32770"): an address toolbar
    "地址: <folder>" (nested as in the shell), a focused Edit holding the
    proposed file name (Ctrl+C copies it), a Save button with id 1 and a
    Cancel button with id 2. Save (click, BM_CLICK or Enter) writes
    `content` as a real file into the folder and closes the dialog; with
    `grow_chunks` > 1 the file is written in that many parts, one every
    `grow_interval` virtual seconds."""
    proc = owner_process or process(desk, MINIAPP_EXE)
    window = desk.window("#32770", title, rect, process=proc)
    left, top, right, bottom = window.rect
    band = desk.window("WorkerW", "", (left, top + 40, right, top + 80), parent=window)
    rebar = desk.window("ReBarWindow32", "", band.rect, parent=band)
    address = desk.window("ToolbarWindow32", f"{address_prefix}{folder}", (left + 60, top + 44, right - 260, top + 76),
                          parent=rebar)
    combo = desk.window("ComboBoxEx32", "", (left + 120, bottom - 110, right - 40, bottom - 80), parent=window)
    edit = desk.window("Edit", "", combo.rect, parent=combo, element=Element("EditControl", "文件名:", value=file_name))
    save_button = desk.window("Button", save_caption, (right - 220, bottom - 50, right - 130, bottom - 20),
                              parent=window, control_id=save_id)
    cancel = desk.window("Button", "取消", (right - 120, bottom - 50, right - 30, bottom - 20), parent=window,
                         control_id=c.IDCANCEL)
    dialog = SaveAsDialog(window, address, edit, save_button, cancel)

    def save(_event=None):
        if window.destroyed:
            return None
        name = edit.element.value or ""
        path = os.path.join(folder_of_address(address.title.replace(address_prefix, "")), name)
        dialog.saved_path = path
        _write_growing(desk, path, content, grow_chunks, grow_interval)
        desk.destroy(window)
        if on_saved is not None:
            on_saved(path)
        return None

    def enter(event):
        if event.combo == "Enter":
            return save()
        return DEFAULT

    save_button.element.on("on_click", save)
    cancel.element.on("on_click", lambda _e: desk.destroy(window))
    edit.element.on("on_key", enter)
    edit.element.data["select_all"] = True
    desk.focus_element(edit.element)
    return dialog


def _write_growing(desk, path: str, content: bytes, chunks: int, interval: float) -> None:
    chunks = max(1, int(chunks))
    size = -(-len(content) // chunks) if content else 0
    parts = [content[i:i + size] for i in range(0, len(content), size)] if size else [b""]
    write_file(desk, path, parts[0])
    remaining = iter(parts[1:])

    def grow():
        part = next(remaining, None)
        if part is None:
            return False
        write_file(desk, path, part, append=True)
        return True

    if len(parts) > 1:
        desk.clock.every(interval, grow)


# ---- the image preview window ------------------------------------------------------------------
def preview_window(desk, *, image_path=None, dib: bytes | None = None, rect=(300, 100, 1300, 900),
                   title: str = "图片查看"):
    """The client's image preview ("ImagePreviewWnd"): Ctrl+C puts the
    picture on the clipboard (as a file list when `image_path` is given,
    else as image data), and its "关闭" button closes it."""
    window = desk.window("ImagePreviewWnd", title, rect, process=process(desk, WECHAT_EXE))
    left, top, right, _ = window.rect

    def copy(event):
        if event.combo != "Ctrl+C":
            return DEFAULT
        files = [os.fspath(image_path)] if image_path is not None else None
        desk.app_copy(window=window, files=files, dib=None if files else (dib or image_bytes("BMP")))
        return None

    window.element.on("on_key", copy)
    window.add(Element("ButtonControl", "关闭", rect=(right - 46, top, right, top + 32),
                       on_click=lambda _e: desk.close(window)))
    return window
