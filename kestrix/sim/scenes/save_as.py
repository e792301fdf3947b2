"""The system Save As dialog, writing a real archive over virtual time."""

from __future__ import annotations

import os

from .. import constants as c
from ..element import Element
from ..window import DEFAULT
from .home import DISPLAY_FOLDERS, home_folder, home_root, require_inside, write_file
from .windows import MINIAPP_EXE, process


class SaveAsDialog:
    """The dialog's windows and what its Save did."""

    def __init__(self, window, address, edit, save_button, cancel_button):
        self.window = window
        self.address = address
        self.edit = edit
        self.save_button = save_button
        self.cancel_button = cancel_button
        self.saved_path: str | None = None
        self.prompt = None  # the replace prompt, once raised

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
                   rect=(560, 240, 1360, 840), owner_process=None, on_saved=None, lands_as: str | None = None,
                   lands_in: str | None = None, first_write_delay: float = 0.0, replace_prompt: bool = False):
    """The system Save As dialog ("#32770"): an address toolbar
    "地址: <folder>" (nested as in the shell), a focused Edit holding the
    proposed file name (Ctrl+C copies it), a Save button with id 1 and a
    Cancel button with id 2. Save (click, BM_CLICK or Enter) writes
    `content` as a real file into the folder and closes the dialog; with
    `grow_chunks` > 1 the file is written in that many parts, one every
    `grow_interval` virtual seconds; the first part `first_write_delay`
    seconds after Save. The client may write elsewhere than the dialog
    says: `lands_as` another file name, `lands_in` another folder. With
    `replace_prompt`, saving over an existing file raises the replace
    prompt (`dialog.prompt`) and keeps the old file until it is answered
    "是(&Y)"; without it the file is overwritten."""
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
        shown = os.path.join(folder_of_address(address.title.replace(address_prefix, "")), name)
        if replace_prompt and os.path.exists(shown):
            if dialog.prompt is None or dialog.prompt.destroyed:
                dialog.prompt = _replace_prompt(desk, window, name, lambda: finish(name))
            return None
        return finish(name)

    def finish(name):
        folder = lands_in or folder_of_address(address.title.replace(address_prefix, ""))
        path = os.path.join(folder, lands_as or name)
        require_inside(path, home_root())  # the dialog writes nowhere but the scene's home
        dialog.saved_path = path
        write = lambda: _write_growing(desk, path, content, grow_chunks, grow_interval)  # noqa: E731
        if first_write_delay > 0:
            desk.clock.after(first_write_delay, write)
        else:
            write()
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


def _replace_prompt(desk, dialog, name: str, replace):
    """"确认另存为": the file exists; "是(&Y)" replaces it, "否(&N)" goes
    back to the dialog (the old file stays)."""
    left, top, right, bottom = dialog.rect
    prompt = desk.window("#32770", "确认另存为", (left + 150, top + 150, right - 150, top + 330),
                         process=dialog.process)
    desk.window("Static", f"{name} 已存在。\n要替换它吗？", (left + 170, top + 200, right - 170, top + 240),
                parent=prompt)
    yes = desk.window("Button", "是(&Y)", (right - 380, top + 280, right - 290, top + 310), parent=prompt,
                      control_id=c.IDYES)
    no = desk.window("Button", "否(&N)", (right - 280, top + 280, right - 190, top + 310), parent=prompt,
                     control_id=c.IDNO)

    def answer_yes(_event):
        desk.destroy(prompt)
        replace()

    yes.element.on("on_click", answer_yes)
    no.element.on("on_click", lambda _e: desk.destroy(prompt))
    return prompt


def _write_growing(desk, path: str, content: bytes, chunks: int, interval: float) -> None:
    chunks = max(1, int(chunks))
    size = -(-len(content) // chunks) if content else 0
    parts = [content[i:i + size] for i in range(0, len(content), size)] if size else [b""]
    home = home_root()  # the dialog writes nowhere but the scene's home
    write_file(desk, path, parts[0], within=home)
    remaining = iter(parts[1:])

    def grow():
        part = next(remaining, None)
        if part is None:
            return False
        write_file(desk, path, part, append=True, within=home)
        return True

    if len(parts) > 1:
        desk.clock.every(interval, grow)
