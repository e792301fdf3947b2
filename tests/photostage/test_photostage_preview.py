"""The image preview window: waiting for it, copying its picture to a file
through the clipboard, and closing it."""
from __future__ import annotations

import inspect
import io
import math
import os
import struct
import time
from pathlib import Path

import pytest
from PIL import Image

from fresh_interpreter import run_call
from module_loading import lines
from kestrix import sim
from kestrix.auto import photostage
from kestrix.param import ZoParam
from kestrix.sim import scenes


def test_signatures():
    expected = {
        "_wait_preview_window": "(timeout=3.0)",
        "_copy_from_preview_window": "()",
        "_close_preview_window": "()",
        "_find_preview_hwnd": "()",
        "_wait_clipboard_save": "(timeout=6.0, label='')",
    }
    for name, signature in expected.items():
        assert str(inspect.signature(getattr(photostage, name))) == signature, name


def test_wait_returns_false_at_the_deadline(desk, capsys):
    start = desk.clock.elapsed
    assert photostage._wait_preview_window(timeout=3.0) is False
    assert 3.0 <= desk.clock.elapsed - start < 3.2
    assert lines(capsys) == ["[ImageHandler] 预览窗口未出现"]


@pytest.mark.parametrize("wait", [photostage._wait_preview_window, photostage._wait_clipboard_save])
def test_a_nan_time_out_is_spent_at_once_as_zero_is(hang_guard, wait):
    start = hang_guard.clock.elapsed
    at_zero = wait(timeout=0.0)
    zero_took = hang_guard.clock.elapsed - start
    assert wait(timeout=math.nan) == at_zero
    assert hang_guard.clock.elapsed - start == 2 * zero_took


def test_wait_finds_a_late_window_restores_and_fronts_it(desk, capsys):
    other = scenes.main_window(desk)
    box = {}

    def appear():
        box["w"] = scenes.preview_window(desk)
        desk.ShowWindow(box["w"].hwnd, sim.SW_MINIMIZE)
        desk.SetForegroundWindow(other.hwnd)

    desk.clock.after(1.0, appear)
    assert photostage._wait_preview_window(timeout=3.0) is True
    window = box["w"]
    assert not window.minimized and desk.foreground == window.hwnd
    assert lines(capsys) == [f"[ImageHandler] 预览窗口出现: hwnd={window.hwnd}, class=ImagePreviewWnd, title=图片查看"]


def test_find_preview_takes_visible_windows_only(desk):
    hidden = scenes.preview_window(desk)
    desk.ShowWindow(hidden.hwnd, sim.SW_HIDE)
    assert photostage._find_preview_hwnd() is None
    shown = scenes.preview_window(desk)
    assert photostage._find_preview_hwnd() == shown.hwnd


def _saved_folder() -> Path:
    return Path(ZoParam.DEFAULT_SAVE_PATH)


def test_copy_of_a_file_list_lands_in_the_save_folder_and_closes_the_window(desk, tmp_path, capsys):
    picture = tmp_path / "微信图片.png"
    picture.write_bytes(scenes.image_bytes("PNG"))
    window = scenes.preview_window(desk, image_path=picture)
    saved = photostage._copy_from_preview_window()
    assert isinstance(saved, Path) and saved.parent == _saved_folder()
    assert saved.name.startswith("kestrix_media_") and saved.suffix == ".png"
    assert saved.read_bytes() == picture.read_bytes()
    assert window.destroyed
    out = lines(capsys)
    assert out[0] == "[ImageHandler] 预览窗口Ctrl+C复制: 开始"
    assert out[-1] == f"[ImageHandler] 预览窗口复制完成: {saved}"


@pytest.mark.parametrize("mode", ["RGB", "P", "1"])
def test_copy_of_a_dib_is_written_as_a_whole_bmp_file(desk, mode):
    buffer = io.BytesIO()
    Image.new("RGB", (33, 21), (10, 200, 30)).convert(mode).save(buffer, format="BMP")
    bmp = buffer.getvalue()
    scenes.preview_window(desk, dib=bmp[14:])
    saved = photostage._copy_from_preview_window()
    assert saved.suffix == ".bmp"
    assert saved.read_bytes() == bmp  # the file header rebuilt as the image library writes it
    with Image.open(saved) as image:
        assert image.size == (33, 21)


def test_saves_within_one_second_never_overwrite_each_other(desk, tmp_path):
    first, second = tmp_path / "a.png", tmp_path / "b.png"
    first.write_bytes(scenes.image_bytes("PNG", color=(1, 2, 3)))
    second.write_bytes(scenes.image_bytes("PNG", color=(4, 5, 6)))
    desk.app_copy(files=[first])
    a = photostage._wait_clipboard_save(timeout=0.0, label="t")
    desk.app_copy(files=[second])
    b = photostage._wait_clipboard_save(timeout=0.0, label="t")
    stamp = time.strftime("%Y%m%d%H%M%S", time.localtime(desk.time()))
    assert a.name == f"kestrix_media_{stamp}.png" and b.name == f"kestrix_media_{stamp}_1.png"
    assert a.read_bytes() == first.read_bytes() and b.read_bytes() == second.read_bytes()


def test_a_source_of_a_long_extension_is_saved_under_a_name_that_fits(desk, tmp_path):
    ext = "." + "长" * 80  # 241 bytes of UTF-8
    source = tmp_path / ("a" + ext)
    source.write_bytes(b"picture")
    desk.app_copy(files=[source])
    first = photostage._wait_clipboard_save(timeout=0.0, label="t")
    desk.app_copy(files=[source])
    second = photostage._wait_clipboard_save(timeout=0.0, label="t")
    stamp = time.strftime("%Y%m%d%H%M%S", time.localtime(desk.time()))
    assert first.name == f"kestrix_media_{stamp}"[:255 - 241] + ext
    assert second.name == f"kestrix_media_{stamp}"[:255 - 241 - 2] + "_1" + ext
    assert first.read_bytes() == second.read_bytes() == b"picture"


def test_copy_without_a_window_and_with_a_held_clipboard(desk, capsys):
    assert photostage._copy_from_preview_window() is None
    assert lines(capsys) == ["[ImageHandler] 预览窗口句柄未找到"]
    window = scenes.preview_window(desk)
    desk.hold_clipboard()
    assert photostage._copy_from_preview_window() is None
    out = lines(capsys)
    assert out.count("[ImageHandler] 预览窗口Ctrl+C复制: 开始") == 3
    assert out[-1] == "[ImageHandler] 预览窗口复制失败: 未获取到路径或图片数据"
    assert window.destroyed
    assert not _saved_folder().exists() or not os.listdir(_saved_folder())


@pytest.mark.parametrize("refuse, way", [
    ((), "关闭按钮"),
    (("button",), "WM_CLOSE"),
    (("button", "message"), "Alt+F4"),
])
def test_close_escalates_until_the_window_is_gone(desk, capsys, refuse, way):
    window = scenes.preview_window(desk, refuse=refuse)
    assert photostage._close_preview_window() is None
    assert window.destroyed
    assert lines(capsys) == [f"[ImageHandler] 尝试关闭预览窗口: {window.hwnd}", f"[ImageHandler] 预览窗口已关闭({way})"]


def test_close_finds_the_english_button(desk, capsys):
    window = scenes.preview_window(desk, close_name="Close")
    photostage._close_preview_window()
    assert window.destroyed and lines(capsys)[-1] == "[ImageHandler] 预览窗口已关闭(关闭按钮)"


def test_close_never_raises(desk, capsys):
    assert photostage._close_preview_window() is None  # no window: nothing logged
    assert lines(capsys) == []
    window = scenes.preview_window(desk, refuse=("button", "message", "alt_f4"))
    desk.faults.inject("PostMessage", raises=sim.Win32Error(5, "PostMessage", "Access is denied."))
    assert photostage._close_preview_window() is None
    assert not window.destroyed
    assert lines(capsys) == [f"[ImageHandler] 尝试关闭预览窗口: {window.hwnd}"]


def _info_dib(width, height, bits, *, pixels=b"", planes=1, compression=0, colours=0, table=b""):
    """A BITMAPINFOHEADER DIB: the 40-byte header, then `table` and `pixels`."""
    header = struct.pack("<IiiHHIIiiII", 40, width, height, planes, bits, compression, len(pixels), 0, 0, colours, 0)
    return header + table + pixels


@pytest.mark.parametrize("dib", [
    pytest.param(_info_dib(100000, 100000, 32), id="pixels-claimed-not-held"),
    pytest.param(_info_dib(4, -4, 24), id="top-down-without-pixels"),
    pytest.param(_info_dib(4, 4, 0, pixels=b"\0" * 64), id="zero-bits"),
    pytest.param(_info_dib(4, 4, 7, pixels=b"\0" * 64), id="a-depth-the-format-lacks"),
    pytest.param(_info_dib(4, 4, 24, pixels=b"\0" * 64, planes=3), id="three-planes"),
    pytest.param(_info_dib(0, 4, 24, pixels=b"\0" * 64), id="zero-width"),
    pytest.param(_info_dib(2, 2, 8, pixels=b"\0" * 8), id="palette-missing"),
    pytest.param(_info_dib(2, 2, 8, pixels=b"\0" * 8, colours=257, table=b"\0" * 1028), id="palette-too-large"),
    pytest.param(_info_dib(-2147483648, -2147483648, 32), id="extreme-sides"),
    pytest.param(_info_dib(4, 4, 24, compression=99, pixels=b"\0" * 64), id="unknown-compression"),
])
def test_a_malformed_dib_is_not_saved(desk, dib):
    scenes.preview_window(desk, dib=dib)
    assert photostage._copy_from_preview_window() is None
    assert not _saved_folder().exists() or not os.listdir(_saved_folder())


def test_a_top_down_dib_with_its_pixels_is_saved(desk):
    pixels = bytes([0, 0, 255, 0]) * 4  # 2 x 2 red, 32 bits, rows top down
    desk.app_copy(dib=_info_dib(2, -2, 32, pixels=pixels))
    saved = photostage._wait_clipboard_save(timeout=0.0, label="t")
    with Image.open(saved) as image:
        assert image.size == (2, 2) and image.convert("RGB").getpixel((0, 0)) == (255, 0, 0)


# ---- Writes that fail, and pictures a DIB carries whole ---------------------

def _bmp_of_size(size: int) -> bytes:
    """A 24-bit BMP file of exactly `size` bytes (a width of 32 pixels)."""
    rows = (size - 54) // 96
    buffer = io.BytesIO()
    Image.new("RGB", (32, rows), (200, 30, 90)).save(buffer, format="BMP")
    assert len(buffer.getvalue()) == size
    return buffer.getvalue()


PICTURE = 9_270  # bytes of the picture on the clipboard
ROOM = 8_192     # bytes a file may take


def _save_in_a_child(tmp_path, source, **limits):
    """The clipboard's picture (a DIB or a file list) saved in a fresh
    interpreter under `limits`; what it gave, and the save folder."""
    bmp = _bmp_of_size(PICTURE)
    picture = tmp_path / "微信图片.bmp"
    picture.write_bytes(bmp)
    copy = f"desk.app_copy(dib={bmp[14:]!r})" if source == "dib" else f"desk.app_copy(files=[{str(picture)!r}])"
    home = tmp_path / "home"
    done = run_call("photostage._wait_clipboard_save(timeout=6.0, label='t')", home=home, prepare=copy,
                    setup="from kestrix.auto import photostage", **limits)
    return done, home / "Downloads" / "kestrix"


@pytest.mark.parametrize("source", ["dib", "file-list"])
def test_a_picture_cut_by_a_file_size_limit_is_not_saved(tmp_path, source):
    done, saved = _save_in_a_child(tmp_path, source, file_size_limit=ROOM)
    assert done.value == "value None"
    assert not saved.exists() or list(saved.iterdir()) == []


@pytest.mark.parametrize("source", ["dib", "file-list"])
def test_a_picture_whose_close_fails_is_not_saved(tmp_path, source):
    done, saved = _save_in_a_child(tmp_path, source, close_fails_for="kestrix_media_")
    assert done.value == "value None"
    assert not saved.exists() or list(saved.iterdir()) == []
    failure = f"[ImageHandler] t 剪贴板内容写入失败: cannot close {saved}/kestrix_media_"
    assert [line.startswith(failure) and line.endswith(": Input/output error") for line in done.out] == [True]


def test_a_write_that_fails_is_logged_and_ends_the_wait(desk, capsys, monkeypatch, tmp_path):
    folder = tmp_path / "not-a-folder"
    folder.write_bytes(b"")  # a file where the save folder should be: no file can be made in it
    monkeypatch.setattr(ZoParam, "DEFAULT_SAVE_PATH", str(folder))
    desk.app_copy(dib=_bmp_of_size(PICTURE)[14:])
    start = desk.clock.elapsed
    assert photostage._wait_clipboard_save(timeout=6.0, label="Ctrl+C") is None
    assert desk.clock.elapsed == start
    out = lines(capsys)
    assert len(out) == 1 and out[0].startswith(f"[ImageHandler] Ctrl+C 剪贴板内容写入失败: cannot open {folder}/")


def test_an_empty_save_folder_saves_nothing_in_the_working_folder(desk, capsys, monkeypatch, tmp_path):
    monkeypatch.setattr(ZoParam, "DEFAULT_SAVE_PATH", "")
    working = tmp_path / "working"
    working.mkdir()
    monkeypatch.chdir(working)
    desk.app_copy(dib=_bmp_of_size(PICTURE)[14:])
    assert photostage._wait_clipboard_save(timeout=6.0, label="Ctrl+C") is None
    assert list(working.iterdir()) == []
    assert lines(capsys) == ["[ImageHandler] Ctrl+C 剪贴板内容写入失败: no folder to save kestrix_media_"
                             + time.strftime("%Y%m%d%H%M%S", time.localtime(desk.time())) + ".bmp into: empty"]


@pytest.mark.parametrize("name", ["a" * 255, "长" * 85, "é" * 125 + ".jpeg"], ids=["latin", "ideographs", "suffixed"])
@pytest.mark.parametrize("there_before", [None, b"theirs"], ids=["new", "over-a-file"])
def test_a_file_of_the_longest_name_is_written_whole(tmp_path, name, there_before):
    target = tmp_path / name
    if there_before is not None:
        target.write_bytes(there_before)
    assert photostage._write_file(target, b"new") == ""
    assert target.read_bytes() == b"new" and os.listdir(tmp_path) == [name]


def test_a_path_holding_a_nul_is_never_written_up_to_the_nul(desk, capsys, monkeypatch, tmp_path):
    folder = tmp_path / "files"
    folder.mkdir()
    before = folder / "kept.bmp"
    before.write_bytes(b"theirs")
    assert "embedded null byte" in photostage._write_file(str(before) + "\0/../other.bmp", b"new")
    assert before.read_bytes() == b"theirs" and os.listdir(folder) == ["kept.bmp"]
    monkeypatch.setattr(ZoParam, "DEFAULT_SAVE_PATH", str(folder / "saves") + "\0/elsewhere")
    desk.app_copy(dib=_bmp_of_size(PICTURE)[14:])
    assert photostage._wait_clipboard_save(timeout=6.0, label="Ctrl+C") is None
    assert os.listdir(folder) == ["kept.bmp"]
    assert lines(capsys)[-1].endswith(".bmp into: embedded null byte")


def _png_with_bad_crc() -> bytes:
    png = bytearray(scenes.image_bytes("PNG"))
    png[29] ^= 1  # the IHDR chunk's CRC
    return bytes(png)


@pytest.mark.parametrize("compression, payload", [
    pytest.param(4, b"\xff\xd8\xff\xe0 junk that is no JPEG at all", id="jpeg-junk"),
    pytest.param(4, scenes.image_bytes("JPEG")[:-60], id="jpeg-cut-short"),
    pytest.param(4, scenes.image_bytes("PNG"), id="jpeg-holding-a-png"),
    pytest.param(5, b"\x89PNG\r\n\x1a\n junk that is no PNG", id="png-junk"),
    pytest.param(5, _png_with_bad_crc(), id="png-bad-crc"),
    pytest.param(5, scenes.image_bytes("PNG")[:-12], id="png-without-its-end"),
])
def test_a_dib_carrying_no_sound_jpeg_or_png_is_not_saved(desk, compression, payload):
    desk.app_copy(dib=_info_dib(33, 21, 0, compression=compression, pixels=payload))
    assert photostage._wait_clipboard_save(timeout=0.0, label="t") is None
    assert not _saved_folder().exists() or not os.listdir(_saved_folder())


@pytest.mark.parametrize("compression, kind, suffix", [(4, "JPEG", ".jpg"), (5, "PNG", ".png")])
def test_a_dib_carrying_a_whole_picture_saves_that_picture(desk, compression, kind, suffix):
    picture = scenes.image_bytes(kind)
    desk.app_copy(dib=_info_dib(40, 30, 0, compression=compression, pixels=picture + b"\0\0"))
    saved = photostage._wait_clipboard_save(timeout=0.0, label="t")
    assert saved.suffix == suffix and saved.read_bytes() == picture
    with Image.open(saved) as image:
        image.load()
        assert image.format == kind
