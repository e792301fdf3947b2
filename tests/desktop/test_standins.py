import logging
import os
import pathlib

import pytest

from fresh_interpreter import run_call
from kestrix import sim, uia
from kestrix.languages import MOMENTS
from kestrix.logger import zolog
from kestrix.param import ZoParam, ZoResponse
from kestrix.sim import scenes
from kestrix.ui.base import BaseUISubWnd
from kestrix.ui.component import ProfileWnd, SelectContactWnd, WeChatImage
from kestrix.utils import FindWindow, GetClipboardText, SetClipboardText
from kestrix.utils.win32 import enum_top_level_hwnds_by_class, snapshot_hwnds_for_classes


def test_param_settings_and_responses(home):
    assert (ZoParam.GET_NEXT_MAX_DELIVER_PER_ROUND, ZoParam.GET_NEXT_DELIVERED_HISTORY_MAX) == (30, 100)
    assert ZoParam.DEFAULT_SAVE_PATH == os.path.join(home, "Downloads", "kestrix")
    ok, bad = ZoResponse.success(), ZoResponse.failure(msg="评论失败")
    assert ok and not bad and bad.msg == "评论失败"
    assert ZoResponse.failure("x") == ZoResponse.failure(msg="x")


def test_logger_is_python_logging(caplog):
    with caplog.at_level(logging.DEBUG, logger="kestrix"):
        zolog.debug("下载朋友圈图片失败: %s", "x")
    assert caplog.messages == ["下载朋友圈图片失败: x"]


@pytest.mark.parametrize("language, text, expected", [
    ("cn", "评论", "评论"), ("en", "评论", "Comment"), ("en", "没有的词", "没有的词"),
])
def test_lang_translates_through_the_table(monkeypatch, language, text, expected):
    monkeypatch.setattr(ZoParam, "LANGUAGE", language)
    assert BaseUISubWnd()._lang(text) == expected
    assert {"re_图片数", "分隔符_点赞", "赞", "取消", "发送", "广告"} <= set(MOMENTS)


def test_lang_entry_without_the_language_gives_none(monkeypatch):
    monkeypatch.setattr(ZoParam, "LANGUAGE", "fr")
    assert BaseUISubWnd()._lang("评论") is None


def test_find_window_waits_on_the_virtual_clock(desk):
    desk.clock.after(2.0, lambda: desk.window("SnsWnd", "朋友圈", (0, 0, 400, 800)))
    assert FindWindow(classname="SnsWnd", timeout=0) == 0
    hwnd = FindWindow(classname="SnsWnd", timeout=5)
    assert hwnd and desk.GetWindowText(hwnd) == "朋友圈"
    assert FindWindow(classname="SnsWnd", name="别的") == 0


def test_clipboard_helpers(desk):
    SetClipboardText("https://example.invalid/page")
    assert GetClipboardText() == "https://example.invalid/page"
    assert desk.clipboard.open_by is None


def test_enumeration_by_class(desk):
    a = desk.window("Chrome_WidgetWin_0", "a", (0, 0, 300, 300))
    b = desk.window("Chrome_WidgetWin_0", "b", (0, 0, 300, 300), visible=False)
    c = desk.window("ImagePreviewWnd", "c", (0, 0, 300, 300))
    assert enum_top_level_hwnds_by_class("Chrome_WidgetWin_0") == [a.hwnd]
    assert enum_top_level_hwnds_by_class("Chrome_WidgetWin_0", visible_only=False) == [b.hwnd, a.hwnd]
    assert snapshot_hwnds_for_classes(["Chrome_WidgetWin_0", "ImagePreviewWnd"]) == {a.hwnd, c.hwnd}


def test_base_window_show_restores_and_raises(desk):
    sns = desk.window("SnsWnd", "朋友圈", (0, 0, 400, 800))
    desk.window("WeChatMainWndForPC", "微信", (0, 0, 800, 600))
    desk.ShowWindow(sns.hwnd, sim.SW_MINIMIZE)
    wnd = BaseUISubWnd()
    wnd.control = uia.ControlFromHandle(sns.hwnd)
    wnd._show()
    assert desk.GetForegroundWindow() == sns.hwnd and not sns.minimized


@pytest.mark.parametrize("as_file", [True, False])
def test_wechat_image_saves_the_previewed_picture(desk, home, tmp_path, as_file):
    picture = tmp_path / "pic.jpg"
    picture.write_bytes(scenes.image_bytes("JPEG"))
    scenes.preview_window(desk, image_path=picture if as_file else None, dib=b"BM-fake-dib")
    viewer = WeChatImage()
    assert viewer
    saved = viewer.save(str(tmp_path / "out"), timeout=8)
    viewer.close()
    desk.sleep(0.2)
    assert pathlib.Path(saved).read_bytes() == (picture.read_bytes() if as_file else b"BM-fake-dib")
    assert not desk.FindWindow("ImagePreviewWnd", None)
    assert not WeChatImage() and WeChatImage().save() is None


VIEWER = """
import logging
logging.basicConfig(format="%(levelname)s %(message)s")
from kestrix.ui.component import WeChatImage
"""
PICTURE_BYTES = 9_270  # on the clipboard
FILE_ROOM = 8_192      # bytes a file may take under the size limit


@pytest.mark.parametrize("as_file", [True, False], ids=["file-list", "dib"])
@pytest.mark.parametrize("there_before", [None, b"theirs"], ids=["new", "over-a-file"])
@pytest.mark.parametrize("failure", ["file-size-limit", "close"])
def test_wechat_image_writes_a_picture_whole_or_not_at_all(tmp_path, as_file, there_before, failure):
    data = bytes(range(256)) * (PICTURE_BYTES // 256) + b"tail"
    picture = tmp_path / "pic.jpg"
    picture.write_bytes(data)
    out = tmp_path / "out"
    target = out / ("pic.jpg" if as_file else "image.bmp")
    if there_before is not None:
        out.mkdir()
        target.write_bytes(there_before)
    shown = f"image_path={str(picture)!r}" if as_file else f"dib={data!r}"
    part = out / f".{target.name}.part"  # the new file, named for the target until it is whole
    limits = {"file_size_limit": FILE_ROOM} if failure == "file-size-limit" else {"close_fails_for": str(part)}
    done = run_call(f"WeChatImage().save({str(out)!r}, timeout=8)", setup=VIEWER, home=tmp_path / "home",
                    prepare=f"scenes.preview_window(desk, {shown})", **limits)
    assert done.value == "value None"
    assert sorted(p.name for p in out.iterdir()) == ([target.name] if there_before is not None else [])
    assert there_before is None or target.read_bytes() == there_before
    step = "write" if failure == "file-size-limit" else "close"
    assert f"WARNING 保存预览图片失败: cannot {step} {part}: " in done.err


def test_wechat_image_replaces_a_file_of_its_name_with_a_whole_one(desk, tmp_path):
    out = tmp_path / "out"
    out.mkdir()
    (out / "image.bmp").write_bytes(b"theirs")
    scenes.preview_window(desk, dib=b"BM-fake-dib")
    saved = WeChatImage().save(str(out), timeout=8)
    assert saved == str(out / "image.bmp") and os.listdir(out) == ["image.bmp"]
    assert pathlib.Path(saved).read_bytes() == b"BM-fake-dib"


def test_profile_card_reports_its_fields(desk):
    card = desk.window("ContactProfileWnd", "", (0, 0, 300, 400))
    card.add(sim.Element("TextControl", "张三", automation_id="nickname", rect=(10, 10, 100, 30)),
             sim.Element("TextControl", "wxid_abc", automation_id="wxid", rect=(10, 40, 100, 60)))
    profile = ProfileWnd(object())
    assert profile and profile.info == {"nickname": "张三", "wxid": "wxid_abc"}
    profile.close()
    desk.sleep(0.2)
    assert not ProfileWnd(object(), timeout=0)


def test_select_contact_sends_to_a_friend(desk):
    picker = desk.window("SelectContactWnd", "", (0, 0, 400, 600))
    sent = []
    friend = sim.Element("ListItemControl", "李四", rect=(10, 100, 390, 140))
    friend.on("on_click", lambda e: picker.add(sim.Element("ButtonControl", "发送", rect=(300, 550, 390, 590),
                                                           on_click=lambda e2: sent.append(note.value) or desk.close(picker))))
    note = sim.Element("EditControl", "给朋友留言", rect=(10, 500, 390, 540))
    picker.add(sim.Element("EditControl", "搜索", rect=(10, 10, 390, 40)), friend, note)
    result = SelectContactWnd().send("李四", message="看看这个")
    assert result and sent == ["看看这个"]
    assert not SelectContactWnd(timeout=0).send("李四")
