"""Clipboard text, the copy keystroke, and the Save As dialog: lookup,
address bar, display names, the archive's expected path, the Save press."""
import os
from pathlib import Path

import pytest

from kestrix import sim
from kestrix.sim import scenes


@pytest.mark.parametrize("formats, text", [
    ({sim.CF_UNICODETEXT: "  清单 2024.zip \n"}, "清单 2024.zip"),
    ({sim.CF_UNICODETEXT: "", sim.CF_TEXT: "备用".encode("gbk")}, ""),
    ({sim.CF_TEXT: " 图片打包.zip\r\n".encode("gbk")}, "图片打包.zip"),
    ({sim.CF_DIB: b"BM..."}, ""),
])
def test_read_clipboard_text(gm, desk, formats, text):
    for fmt, data in formats.items():
        desk.clipboard.formats[fmt] = data
    assert gm._read_clipboard_text() == text


@pytest.mark.parametrize("data", [
    "图片".encode("gbk") + b"\xff\x80" + "打包".encode("gbk"),
    b"\x81abc\xfe", b"\x81\x20x\x81", b"a\xa1\xa1\xa1", b"\x80z",
])
def test_8_bit_text_decodes_as_gbk_dropping_bad_bytes(gm, desk, data):
    desk.clipboard.formats[sim.CF_TEXT] = data
    assert gm._read_clipboard_text() == data.decode("gbk", "ignore").strip()


def test_a_held_clipboard_reads_empty_and_is_not_cleared(gm, desk):
    desk.clipboard.set_text("旧内容")
    desk.hold_clipboard()
    gm._clear_clipboard_text()
    assert gm._read_clipboard_text() == ""
    desk.release_clipboard()
    assert gm._read_clipboard_text() == "旧内容"
    gm._clear_clipboard_text()
    assert gm._read_clipboard_text() == ""


def test_copy_keystroke(gm, desk):
    start = desk.time()
    gm._send_ctrl_c()
    keys = [(e.kind, e.key, round(e.time - start, 2)) for e in desk.log.of("key_down", "key_up")]
    assert keys == [("key_down", "Ctrl", 0), ("key_down", "C", 0), ("key_up", "C", 0.08), ("key_up", "Ctrl", 0.08)]


@pytest.mark.parametrize("titles, expected", [
    ([("另存为", True), ("Save As", True)], "另存为"),
    ([("Save File", False), ("Save As", True)], "Save As"),
    ([("Save File", False)], None),
])
def test_dialog_lookup(gm, desk, titles, expected):
    made = {}
    for title, visible in titles:
        d = scenes.save_as_dialog(desk, title=title)
        d.window.visible = visible
        made[title] = d.window.hwnd
    assert gm._peek_save_file_dialog() == (made[expected] if expected else None)


def test_dialog_wait(gm, desk, lines):
    start = desk.time()
    desk.clock.after(12.0, lambda: scenes.save_as_dialog(desk))
    dialog = gm._wait_save_file_dialog(timeout=120.0)
    assert dialog is not None and 12.0 <= desk.time() - start < 12.3
    assert lines() == ["[Select] 等待系统保存对话框… 剩余约120s", "[Select] 等待系统保存对话框… 剩余约115s",
                       "[Select] 等待系统保存对话框… 剩余约110s"]


def test_dialog_wait_times_out(gm, desk, lines):
    start = desk.time()
    assert gm._wait_save_file_dialog(timeout=0) is None
    assert desk.time() == start and lines() == ["[Select] 等待系统保存对话框超时"]


@pytest.mark.parametrize("prefix, folder, expected", [
    ("地址: ", "桌面", ("Desktop",)),
    ("Address: ", "Downloads", ("Downloads",)),
    ("地址: ", "下载\\批次", ("Downloads", "批次")),
    ("地址: ", "下载/批次/二", ("Downloads", "批次/二")),
    ("地址: ", "此电脑", ("Desktop",)),
])
def test_folder_from_the_address_bar(gm, desk, home, lines, prefix, folder, expected):
    dialog = scenes.save_as_dialog(desk, folder=folder, address_prefix=prefix)
    assert gm._extract_dialog_dir(dialog.window.hwnd) == os.path.join(home, *expected)
    assert lines() == [f"[GoodsMemoV2] 地址栏 '{folder}' 还原为真实路径: {os.path.join(home, *expected)}"]


def test_every_prefix_occurrence_goes_and_real_folders_stay(gm, desk, home, lines):
    real = os.path.join(home, "Downloads")
    dialog = scenes.save_as_dialog(desk, folder=real + "地址: ")
    assert gm._extract_dialog_dir(dialog.window.hwnd) == real
    assert lines() == []
    assert gm._extract_dialog_dir(desk.window("#32770", "x", (0, 0, 300, 300)).hwnd) == os.path.join(home, "Desktop")


@pytest.mark.parametrize("raw, parts", [
    (None, ("Desktop",)), ("  \"下载\"  ", ("Downloads",)), ("我的文档", ("Documents",)),
    ("documents", ("Desktop",)), ("图片\\2024\\", ("Pictures", "2024")), ("C:\\nowhere", ("Desktop",)),
])
def test_display_names(gm, home, raw, parts):
    assert gm._resolve_display_name_to_path(raw) == os.path.join(home, *parts)


def test_a_root_keeps_its_separator(gm, home):
    # "/" (or "C:\") is the root, not the empty text that means Desktop.
    assert gm._resolve_display_name_to_path("/") == "/"
    assert gm._resolve_display_name_to_path(" \"//\" ") == "/"
    assert gm._resolve_display_name_to_path(home + "/Downloads//") == home + "/Downloads"


@pytest.mark.parametrize("base, name, expected", [
    ("下载", " \"清单\" ", ("Downloads", "清单.zip")),
    ("", "a.ZIP", ("Desktop", "a.ZIP")),
    ("桌面", "a.rar", ("Desktop", "a.rar.zip")),
    ("下载", "", None), ("下载", "  \"\" ", None),
])
def test_expected_archive_path(gm, home, base, name, expected):
    got = gm._resolve_saved_zip_path(base, name)
    assert got == (Path(home, *expected) if expected else None)
    assert got is None or isinstance(got, Path)


@pytest.mark.parametrize("name, expected", [
    ("/etc/passwd", "passwd.zip"), ("..\\..\\x.zip", "x.zip"), ("C:\\Users\\a\\b.zip", "b.zip"),
    ("D:c.zip", "c.zip"), ("..", None), (".", None), ("dir\\", None),
    ("清单 . ", "清单.zip"), ("C:", None), ("...", None),
])
def test_copied_names_stay_in_the_dialog_folder(gm, home, name, expected):
    # A copied text is a file name: no path part of it may move the archive.
    got = gm._resolve_saved_zip_path("下载", name)
    assert got == (Path(home, "Downloads", expected) if expected else None)


def test_save_press(gm, desk):
    by_id = scenes.save_as_dialog(desk)
    assert gm._click_save_button(by_id.window.hwnd) is True
    desk.pump()
    assert by_id.window.destroyed
    by_caption = scenes.save_as_dialog(desk, save_id=0)
    assert gm._click_save_button(by_caption.window.hwnd) is True
    neither = scenes.save_as_dialog(desk, save_id=0, save_caption="确定")
    assert gm._click_save_button(neither.window.hwnd) is False
