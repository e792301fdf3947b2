"""One pro note end to end, and its failures."""
from __future__ import annotations

import os
import zipfile
from pathlib import Path

import pytest

from pro_module import MAX
from kestrix.sim import scenes

EMPTY = {"texts": [], "images": [], "content": []}
ARCHIVE = scenes.zip_bytes({"pic2.jpg": scenes.image_bytes("JPEG"), "vid1.mp4": b"\x00\x00\x00\x18ftypmp42",
                            "pic1.png": scenes.image_bytes("PNG"), "说明.txt": "文案".encode()})


def note(desk, **options):
    options = {"folder": "下载", "file_name": "笔记素材.zip", "content": ARCHIVE, "grow_chunks": 4,
               "grow_interval": 0.4, **options}
    return scenes.pro_note_window(desk, **options)


def test_a_pro_note(desk, home, capsys, gmx):
    pro = note(desk, restart_prompt=True)
    result = gmx.process_goodsmemo_max_miniapp()
    folder = Path(home, "Downloads", "笔记素材")
    pics, vid = [folder / "pic1.png", folder / "pic2.jpg"], folder / "vid1.mp4"
    assert result == {"texts": ["新款外套", "面料柔软，版型宽松，三色可选。"], "images": [*pics, vid],
                      "content": ["新款外套", "面料柔软，版型宽松，三色可选。", *pics, vid]}
    assert list(result) == ["texts", "images", "content"]
    assert not Path(home, "Downloads", "笔记素材.zip").exists()
    assert pro.window.destroyed and pro.dialogs[0].window.destroyed
    assert pro.clicks == ["确定", "下载(顶部)", "下载", "一键下载文案和图片"]
    out = capsys.readouterr().out.splitlines()
    assert "[GoodsMemoMax] 检测到更新重启提示，已点击'确定'" in out
    assert "[GoodsMemoMax] 点击后未检测到面板，尝试下一个候选..." in out
    assert "[GoodsMemoMax] 默认文件名(剪贴板)='笔记素材.zip', 目录='" + str(Path(home, "Downloads")) + "'" in out
    assert out[-8:-1] == ["[GoodsMemoMax] 生成最终内容: 5 项 (文本 2 / 图片视频 3)",
                          "  [0] [Text] 新款外套...", "  [1] [Text] 面料柔软，版型宽松，三色可选。...",
                          "  [2] [Media] pic1.png", "  [3] [Media] pic2.jpg", "  [4] [Media] vid1.mp4",
                          "[GoodsMemoMax] 准备关闭小程序窗口..."]


def test_debug_off_prints_nothing(desk, capsys, monkeypatch):
    monkeypatch.setattr(MAX, "DEBUG_GOODSMEMO_MAX", False)
    note(desk)
    assert len(MAX.process_goodsmemo_max_miniapp()["images"]) == 3
    assert capsys.readouterr().out == ""


def test_no_window_clicks_nothing(desk, capsys, gmx):
    assert gmx.process_goodsmemo_max_miniapp() == EMPTY
    assert not [e for e in desk.log if e.kind in ("click", "key_down")]
    assert capsys.readouterr().out.splitlines()[-1] == "[GoodsMemoMax] 未找到小程序窗口"


def test_content_that_never_settles_leaves_the_window_open(desk, capsys, gmx):
    pro = note(desk)
    ticker = pro.page.text("0", (1250, 900, 1300, 920))
    desk.clock.every(0.3, lambda: setattr(ticker, "name", str(int(ticker.name) + 1)))
    assert gmx.process_goodsmemo_max_miniapp() == EMPTY
    assert not pro.window.destroyed
    assert "[GoodsMemoMax] 页面加载失败或为空，终止处理" in capsys.readouterr().out.splitlines()


def test_no_dialog_in_900_seconds(desk, capsys, gmx):
    pro = note(desk, dialog=False)
    start = desk.clock.elapsed
    result = gmx.process_goodsmemo_max_miniapp()
    assert result == {"texts": ["新款外套", "面料柔软，版型宽松，三色可选。"], "images": [],
                      "content": ["新款外套", "面料柔软，版型宽松，三色可选。"]}
    assert desk.clock.elapsed - start > 900
    assert pro.window.destroyed
    out = capsys.readouterr().out.splitlines()
    assert out.index("[GoodsMemoMax] 检测到保存对话框 HWND=None") + 1 == out.index("[GoodsMemoMax] 等待保存对话框超时")


def test_an_empty_proposed_name_takes_the_newest_archive(desk, home, capsys, gmx):
    note(desk, file_name="", lands_as="素材包.zip")
    result = gmx.process_goodsmemo_max_miniapp()
    assert [p.name for p in result["images"]] == ["pic1.png", "pic2.jpg", "vid1.mp4"]
    out = capsys.readouterr().out.splitlines()
    assert "[GoodsMemoMax] 按最新 mtime 定位到 zip: " + str(Path(home, "Downloads", "素材包.zip")) in out


def test_an_archive_that_never_stops_growing_is_kept(desk, home, capsys, gmx):
    big = os.urandom(40_000)
    note(desk, content=big, grow_chunks=400, grow_interval=1.0)
    result = gmx.process_goodsmemo_max_miniapp()
    assert result["texts"] and result["images"] == []
    archive = Path(home, "Downloads", "笔记素材.zip")
    assert archive.exists()
    assert f"[GoodsMemoMax] Zip下载未完成，跳过解压: {archive}" in capsys.readouterr().out.splitlines()


def test_a_pause_mid_write_is_not_taken_for_the_end(desk, home, gmx):
    note(desk, grow_chunks=3, grow_interval=3.0)
    result = gmx.process_goodsmemo_max_miniapp()
    assert [p.name for p in result["images"]] == ["pic1.png", "pic2.jpg", "vid1.mp4"]


def test_an_older_archive_of_the_same_name_is_not_taken(desk, home, gmx):
    old = Path(home, "Downloads", "笔记素材.zip")
    old.write_bytes(scenes.zip_bytes({"old.jpg": scenes.image_bytes("JPEG")}))
    os.utime(old, (desk.time() - 3600, desk.time() - 3600))
    note(desk, first_write_delay=4.0)
    result = gmx.process_goodsmemo_max_miniapp()
    assert [p.name for p in result["images"]] == ["pic1.png", "pic2.jpg", "vid1.mp4"]


def test_enter_goes_only_to_the_dialog(desk, home, capsys, gmx, monkeypatch):
    monkeypatch.setattr(MAX, "ZIP_DOWNLOAD_TIMEOUT", 5.0)
    pro = note(desk)
    stolen = []

    def steal_front():  # once the dialog is up, another window takes the front for good
        if not pro.dialogs:
            return None
        dialog = pro.dialogs[0].window
        stolen.append(desk.window("Notepad", "记事本", (0, 0, 500, 400)))
        desk.faults.inject("SetForegroundWindow", returns=False, when=lambda h, *_: h == dialog.hwnd)
        return False

    desk.clock.every(0.05, steal_front)
    result = gmx.process_goodsmemo_max_miniapp()
    assert stolen and result["images"] == [] and not pro.dialogs[0].window.destroyed
    assert not [e for e in desk.log if e.kind == "key_down" and e.key == "Enter"]
    assert "[GoodsMemoMax] 保存对话框不在前台，未发送回车" in capsys.readouterr().out.splitlines()


def test_the_script_run_prints_the_counts(desk, capsys, monkeypatch):
    monkeypatch.setattr(MAX, "DEBUG_GOODSMEMO_MAX", False)
    note(desk)
    MAX._run_as_script()
    assert capsys.readouterr().out.splitlines() == ["=== 处理结果 ===", "texts: 2", "images: 3", "content items: 5"]


def test_the_close_leaves_a_window_that_is_no_pro_note(desk, capsys, gmx):
    other = scenes.miniapp_window(desk, title="商品笔记")
    gmx._close_miniapp_window(other.hwnd)
    assert not other.destroyed
    assert capsys.readouterr().out.splitlines() == ["[GoodsMemoMax] 准备关闭小程序窗口...",
                                                    "[GoodsMemoMax] hwnd 已不匹配产品笔记pro特征，放弃关闭"]
    pro = note(desk)
    gmx._close_miniapp_window()
    assert pro.window.destroyed and capsys.readouterr().out.splitlines()[-1] == "[GoodsMemoMax] 小程序窗口已关闭"
