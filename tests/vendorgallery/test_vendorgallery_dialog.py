"""The Save Image / Save Video dialog: folder, proposed name, Save."""
from __future__ import annotations

import os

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
