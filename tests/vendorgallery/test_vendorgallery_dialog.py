"""The Save Image / Save Video dialog: folder, proposed name, Save."""
from __future__ import annotations

import os
from pathlib import Path

import pytest

from module_loading import lines
from kestrix import sim
from kestrix.miniapp import vendorgallery as vg
from kestrix.sim import scenes


def test_no_dialog_means_three_looks_and_none(desk, capsys):
    assert vg._handle_save_image_dialog(timeout=0.5) is None
    assert desk.clock.elapsed == pytest.approx(0.6)
    assert lines(capsys) == ["[VendorGallery] 未检测到'Save Image'或'Save Video'对话框"]
    assert not [e for e in desk.log if e.kind in ("key_down", "clipboard")]


@pytest.mark.parametrize("address, folder", [
    ("下载", ("Downloads",)),
    ("Pictures\\相册", ("Pictures", "相册")),
    ("", ("Desktop",)),
])
def test_saves_under_the_real_folder_of_the_address(desk, home, capsys, address, folder):
    dialog = scenes.save_as_dialog(desk, title="Save Image", folder=address, file_name="a.jpg",
                                   content=scenes.image_bytes("JPEG"))
    path = vg._handle_save_image_dialog(timeout=0.5)
    assert path == os.path.join(home, *folder, "a.jpg")
    assert dialog.window.destroyed and dialog.saved_path == path
    out = lines(capsys)
    assert f"[VendorGallery] 检测到保存对话框, HWND={dialog.window.hwnd}" in out
    assert "[VendorGallery] 获取到文件名: a.jpg" in out and out[-1] == f"[VendorGallery] 图片保存路径: {path}"


def test_save_video_and_the_caption_fallback(desk, home, capsys):
    dialog = scenes.save_as_dialog(desk, title="Save Video", folder="视频", file_name="v.mp4", content=b"mp4",
                                   save_id=0)
    path = vg._handle_save_image_dialog(timeout=0.5)
    assert path == os.path.join(home, "Videos", "v.mp4") and dialog.window.destroyed
    out = lines(capsys)
    assert "[VendorGallery] ID=1 未找到，尝试查找 Title='保存(&S)'" in out
    assert f"[VendorGallery] 通过 Title 找到保存按钮, HWND={dialog.save_button.hwnd}, 准备点击..." in out


def test_a_hidden_save_image_window_hides_a_visible_save_video(desk):
    hidden = scenes.save_as_dialog(desk, title="Save Image", file_name="x.jpg")
    desk.ShowWindow(hidden.window.hwnd, sim.SW_HIDE)
    scenes.save_as_dialog(desk, title="Save Video", file_name="y.mp4")
    assert vg._handle_save_image_dialog(timeout=0.5) is None


def test_name_without_copy_still_presses_save(desk, capsys):
    dialog = scenes.save_as_dialog(desk, title="Save Image", file_name="a.jpg", content=b"x")
    desk.hold_clipboard()
    assert vg._handle_save_image_dialog(timeout=0.5) is None
    assert dialog.window.destroyed
    out = lines(capsys)
    assert any(line.startswith("[VendorGallery] 读取剪贴板失败: ") for line in out)
    assert "[VendorGallery] 获取到文件名: " in out


def _swallow_paste(dialog):
    """The dialog's name box takes no pasted text."""
    typed = dialog.edit.element.handlers["on_key"]
    dialog.edit.element.on("on_key", lambda e: None if e.combo == "Ctrl+V" else typed(e))


def _taken_at_save(desk, dialog, path):
    """Another program writes `path` just as Save is pressed."""
    dialog.save_button.on(sim.BM_CLICK, lambda _e: (scenes.write_file(desk, path, b"theirs"), sim.DEFAULT)[1])


@pytest.mark.parametrize("taken, when, saved_as", [
    (["p1.jpg"], "before", "p1_1.jpg"),
    (["p1.jpg", "p1_1.jpg"], "before", "p1_2.jpg"),
    (["p1.jpg"], "at-save", "p1_1.jpg"),
    (["p1.jpg"], "paste-refused", None),
])
def test_an_existing_file_is_never_replaced(desk, home, capsys, taken, when, saved_as):
    downloads = os.path.join(home, "Downloads")
    dialog = scenes.save_as_dialog(desk, title="Save Image", folder="下载", file_name="p1.jpg", content=b"new",
                                   replace_prompt=True)
    if when == "at-save":
        _taken_at_save(desk, dialog, os.path.join(downloads, taken[0]))
    else:
        for name in taken:
            scenes.write_file(desk, os.path.join(downloads, name), b"theirs")
    if when == "paste-refused":
        _swallow_paste(dialog)
    path = vg._handle_save_image_dialog(timeout=0.5)
    assert path == (os.path.join(downloads, saved_as) if saved_as else None)
    for name in taken:
        assert Path(downloads, name).read_bytes() == b"theirs"
    assert dialog.window.destroyed and (dialog.prompt is None or dialog.prompt.destroyed)
    if saved_as:
        assert dialog.saved_path == path and Path(path).read_bytes() == b"new"
    else:
        assert dialog.saved_path is None and "[VendorGallery] 已取消保存对话框，本文件不记录" in lines(capsys)


@pytest.mark.parametrize("proposed, saved_as", [
    ("../escape.jpg", "escape.jpg"),
    ("sub/inner.jpg", "inner.jpg"),
    ("..\\..\\up.jpg", "up.jpg"),
    ("C:evil.jpg", "evil.jpg"),
    ("\\\\server\\share\\x.jpg", "x.jpg"),
    ("p1.jpg.", "p1.jpg"),
    ("p1.jpg . ", "p1.jpg"),
    ('a?b*c<d>e|f"g.jpg', "a_b_c_d_e_f_g.jpg"),
    ("图\t片\x01.jpg", "图_片_.jpg"),
    ("长" * 100 + ".jpg", "长" * 83 + ".jpg"),
    ("abcd" + "👍🏽" * 40 + ".mp4", "abcd" + "👍🏽" * 30 + ".mp4"),
])
def test_a_proposed_name_is_saved_as_a_bare_name_in_the_folder(desk, home, proposed, saved_as):
    dialog = scenes.save_as_dialog(desk, title="Save Image", folder="下载", file_name=proposed, content=b"new")
    path = vg._handle_save_image_dialog(timeout=0.5)
    downloads = os.path.join(home, "Downloads")
    assert path == os.path.join(downloads, saved_as) == dialog.saved_path
    assert Path(path).read_bytes() == b"new"
    assert sorted(os.listdir(downloads)) == [saved_as] and not Path(home, saved_as).exists()


@pytest.mark.parametrize("proposed", ["..", "sub/", "C:"])
def test_a_name_of_nothing_but_path_parts_is_not_saved(desk, home, capsys, proposed):
    dialog = scenes.save_as_dialog(desk, title="Save Image", folder="下载", file_name=proposed, content=b"new")
    assert vg._handle_save_image_dialog(timeout=0.5) is None
    assert dialog.window.destroyed and dialog.saved_path is None
    assert "[VendorGallery] 已取消保存对话框，本文件不记录" in lines(capsys)


@pytest.mark.parametrize("proposed, taken, saved_as", [
    ("p1.jpg.", ["p1.jpg"], "p1_1.jpg"),
    ("CON", [], "CON_1"),
    ("NUL.jpg", [], "NUL_1.jpg"),
    ("COM1.jpg", ["COM1_1.jpg"], "COM1_2.jpg"),
    ("aux.mp4", [], "aux_1.mp4"),
    ("lpt3.tar.gz", [], "lpt3_1.tar.gz"),
    ("a" * 300 + ".jpg", ["a" * 251 + ".jpg"], "a" * 249 + "_1.jpg"),
])
def test_a_free_name_keeps_the_extension_and_names_no_device(desk, home, proposed, taken, saved_as):
    downloads = os.path.join(home, "Downloads")
    for name in taken:
        scenes.write_file(desk, os.path.join(downloads, name), b"theirs")
    dialog = scenes.save_as_dialog(desk, title="Save Image", folder="下载", file_name=proposed, content=b"new",
                                   replace_prompt=True)
    path = vg._handle_save_image_dialog(timeout=0.5)
    assert path == os.path.join(downloads, saved_as) == dialog.saved_path
    assert sorted(os.listdir(downloads)) == sorted(taken + [saved_as])


def test_a_save_that_does_not_take_cancels_the_dialog(desk, home, capsys):
    dialog = scenes.save_as_dialog(desk, title="Save Image", folder="下载", file_name="p1.jpg", content=b"new")
    dialog.save_button.on(sim.BM_CLICK, lambda _e: None)  # the folder refuses the file, without a word
    assert vg._handle_save_image_dialog(timeout=0.5) is None
    assert dialog.window.destroyed and os.listdir(os.path.join(home, "Downloads")) == []
    out = lines(capsys)
    assert "[VendorGallery] 保存后对话框仍未关闭，保存未完成" in out
    assert out[-1] == "[VendorGallery] 已取消保存对话框，本文件不记录"
