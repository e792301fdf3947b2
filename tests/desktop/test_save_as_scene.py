"""The Save As dialog driven as the download modules drive it, through the
C++ platform interface: find it by title, read its address bar, copy the
proposed name with Ctrl+C, press Save with BM_CLICK, wait for the archive."""

import os
import zipfile

import pytest

from kestrix import _winapi as w, sim
from kestrix.sim import scenes

TITLES = ("Save File", "保存文件", "另存为", "Save As")


def find_dialog():
    for title in TITLES:
        hwnd = w.FindWindow("#32770", title)
        if hwnd and w.IsWindowVisible(hwnd):
            return hwnd
    return None


def address_text(dialog):
    for child in w.EnumChildWindows(dialog):
        title = w.GetWindowText(child)
        if w.GetClassName(child) == "ToolbarWindow32" and title.startswith("地址: "):
            return title.replace("地址: ", "").strip()
    return ""


def copy_file_name():
    w.OpenClipboard(0)
    w.EmptyClipboard()
    w.CloseClipboard()
    w.keybd_event(sim.VK_CONTROL, 0, 0, 0)
    w.keybd_event(67, 0, 0, 0)
    w.sleep(0.08)
    w.keybd_event(67, 0, sim.KEYEVENTF_KEYUP, 0)
    w.keybd_event(sim.VK_CONTROL, 0, sim.KEYEVENTF_KEYUP, 0)
    w.sleep(0.3)
    w.OpenClipboard(0)
    try:
        return (w.GetClipboardText() or "").strip()
    finally:
        w.CloseClipboard()


def wait_stable(path, timeout, stable):
    deadline = w.time() + timeout
    last, since = -1, None
    while w.time() < deadline:
        size = os.path.getsize(path) if os.path.isfile(path) else -1
        if size > 0 and size == last:
            if w.time() - since >= stable:
                return True
        else:
            last, since = size, w.time()
        w.sleep(0.5)
    return False


@pytest.fixture
def archive():
    return scenes.zip_bytes({"1.jpg": scenes.image_bytes("JPEG"), "2.png": scenes.image_bytes("PNG"),
                             "3.gif": scenes.image_bytes("GIF")})


@pytest.mark.parametrize("folder, subdir", [("桌面", "Desktop"), ("下载", "Downloads"), ("Documents", "Documents")])
def test_save_as_writes_a_real_archive(desk, home, archive, folder, subdir):
    begin = w.time()
    desk.clock.after(4.0, lambda: scenes.save_as_dialog(desk, title="另存为", folder=folder, file_name="商品笔记_01.zip",
                                                        content=archive, grow_chunks=4, grow_interval=0.4))
    dialog = None
    while dialog is None and w.time() - begin < 120:
        dialog = find_dialog()
        if dialog is None:
            w.sleep(0.2)
    assert dialog
    folder_path = scenes.folder_of_address(address_text(dialog))
    name = copy_file_name()
    assert name == "商品笔记_01.zip"
    assert w.PostMessage(w.GetDlgItem(dialog, 1), sim.BM_CLICK, 0, 0)
    path = os.path.join(folder_path, name)
    assert wait_stable(path, 180, 1.0)
    assert path == os.path.join(home, subdir, "商品笔记_01.zip")
    with zipfile.ZipFile(path) as z:
        assert sorted(z.namelist()) == ["1.jpg", "2.png", "3.gif"]
        assert z.read("3.gif").startswith(b"GIF8")
    assert not w.IsWindow(dialog)
    # Written on the virtual clock: after the wait began, when the last part landed.
    assert begin + 4.0 < os.path.getmtime(path) <= w.time()
    assert w.time() - begin < 30


def test_the_copy_fails_while_the_clipboard_is_held(desk, home, archive):
    scenes.save_as_dialog(desk, file_name="x.zip", content=archive)
    desk.hold_clipboard()
    with pytest.raises(RuntimeError, match="Access is denied"):
        copy_file_name()
    desk.release_clipboard()
    assert copy_file_name() == "x.zip"


def test_enter_in_the_file_name_saves_too(desk, home, archive):
    dialog = scenes.save_as_dialog(desk, title="Save As", folder="Downloads", address_prefix="Address: ",
                                   file_name="n.zip", content=archive)
    w.keybd_event(sim.VK_RETURN, 0, 0, 0)
    assert dialog.saved_path == os.path.join(home, "Downloads", "n.zip")
    assert zipfile.is_zipfile(dialog.saved_path)
