"""Album windows: which windows are albums, waiting for them, and closing
them by escalation without ever ending the client, the host or a window
that is no album."""
from __future__ import annotations

import math

import pytest

from module_loading import lines
from kestrix import sim
from kestrix.miniapp import vendorgallery as vg
from kestrix.sim import scenes


@pytest.mark.parametrize("title, class_name, visible, listed", [
    ("微商相册", "Chrome_WidgetWin_0", True, True),
    ("微购相册LITE", "Chrome_WidgetWin_0", True, True),
    ("种草相册lite", "Chrome_WidgetWin_0", True, True),
    ("种草相册", "Chrome_WidgetWin_0", True, False),
    ("微商相册 ", "Chrome_WidgetWin_0", True, False),
    ("我的微商相册", "Chrome_WidgetWin_0", True, False),
    ("微商相册", "Chrome_WidgetWin_1", True, False),
    ("微商相册", "Chrome_WidgetWin_0", False, False),
])
def test_album_window_test(desk, title, class_name, visible, listed):
    window = scenes.miniapp_window(desk, title=title, class_name=class_name, visible=visible)
    assert vg._enum_vendorgallery_hwnds() == ([window.hwnd] if listed else [])


def test_searches(desk):
    assert vg._search_vendorgallery_hwnd(timeout=0) is None
    assert desk.clock.elapsed == 0
    start = desk.clock.elapsed
    assert vg._search_all_vendorgallery_hwnds(timeout=3.0) == []
    assert 3.0 <= desk.clock.elapsed - start < 3.3
    box = {}
    desk.clock.after(1.0, lambda: box.setdefault("a", scenes.album_window(desk)))
    desk.clock.after(1.0, lambda: box.setdefault("b", scenes.album_window(desk, title="微购相册")))
    assert vg._search_vendorgallery_hwnd(timeout=5.0) == box["b"].window.hwnd  # topmost first
    assert vg._search_all_vendorgallery_hwnds() == [box["b"].window.hwnd, box["a"].window.hwnd]


@pytest.mark.parametrize("wait", [
    lambda timeout: vg._search_vendorgallery_hwnd(timeout=timeout),
    lambda timeout: vg._search_all_vendorgallery_hwnds(timeout=timeout),
    lambda timeout: vg._close_vendorgallery_window(timeout_search=timeout),
    lambda timeout: vg._handle_save_image_dialog(timeout=timeout),
    lambda timeout: vg._wait_preview_window(timeout=timeout),
], ids=["search", "search-all", "close", "save-dialog", "preview"])
def test_a_nan_time_out_is_spent_at_once_as_zero_is(hang_guard, wait):
    start = hang_guard.clock.elapsed
    at_zero = wait(0.0)
    zero_took = hang_guard.clock.elapsed - start
    assert wait(math.nan) == at_zero
    assert hang_guard.clock.elapsed - start == 2 * zero_took


def test_close_single_guards(desk, capsys):
    assert vg._close_single_vendorgallery_window(0) is False
    assert vg._close_single_vendorgallery_window(None) is False
    album = scenes.album_window(desk)
    desk.destroy(album.window)
    assert vg._close_single_vendorgallery_window(album.window.hwnd) is True
    assert lines(capsys) == []


@pytest.mark.parametrize("target", [-1, -3, -(2 ** 63)], ids=["topmost", "message-only", "least"])
def test_a_negative_handle_names_no_window_to_close(desk, capsys, target):
    album = scenes.album_window(desk)
    assert vg._close_single_vendorgallery_window(target) is False
    assert not album.window.destroyed and lines(capsys) == []
    assert not [e for e in desk.log if e.kind in ("message", "key_down", "terminate")]


@pytest.mark.parametrize("handle_of", [float, str, lambda h: float("inf")], ids=["float", "text", "infinity"])
def test_a_handle_that_is_no_integer_is_refused_by_name(desk, handle_of):
    album = scenes.album_window(desk)
    with pytest.raises(TypeError, match="^target must be a window handle"):
        vg._close_single_vendorgallery_window(handle_of(album.window.hwnd))
    with pytest.raises(TypeError, match="^hwnd_album must be a window handle"):
        vg._close_vendorgallery_window(handle_of(album.window.hwnd), timeout_search=0.0)
    assert not album.window.destroyed


def test_close_message_is_enough(desk, capsys):
    album = scenes.album_window(desk)
    hwnd = album.window.hwnd
    start = desk.clock.elapsed
    assert vg._close_single_vendorgallery_window(hwnd) is True
    assert desk.clock.elapsed - start == pytest.approx(0.5)
    assert lines(capsys) == [f"[VendorGallery] 准备关闭窗口 HWND={hwnd}, Title='微商相册'",
                             f"[VendorGallery] 窗口已关闭(WM_CLOSE): HWND={hwnd}"]
    assert not [e for e in desk.log if e.kind in ("key_down", "terminate")]


def test_alt_f4_closes_a_window_that_ignores_the_message(desk, capsys):
    album = scenes.album_window(desk)
    album.window.on(sim.WM_CLOSE, lambda _e: 0)  # ignores the posted message, closes on the keys
    album.window.element.on("on_key", lambda e: desk.destroy(album.window) if e.combo == "Alt+F4" else sim.DEFAULT)
    assert vg._close_single_vendorgallery_window(album.window.hwnd) is True
    assert lines(capsys)[-1] == f"[VendorGallery] 窗口已关闭(Alt+F4): HWND={album.window.hwnd}"


@pytest.mark.parametrize("owner, terminated", [("album", True), ("client", False), ("host", False)])
def test_stuck_window_ends_only_the_album_process(desk, capsys, owner, terminated):
    main = scenes.main_window(desk)
    album = scenes.album_window(desk, owner=owner, refuse_close=True)
    hwnd, proc = album.window.hwnd, album.window.process
    assert vg._close_single_vendorgallery_window(hwnd) is terminated
    out = lines(capsys)
    assert proc.alive is not terminated
    assert not main.destroyed and desk.host.alive
    if terminated:
        assert out[-2:] == [f"[VendorGallery] 尝试结束进程: PID={proc.pid}, Name=WeChatAppEx.exe",
                            f"[VendorGallery] 窗口已关闭(进程终止): HWND={hwnd}"]
    else:
        reason = "窗口属于微信主进程" if owner == "client" else "窗口属于本进程"
        assert out[-2:] == [f"[VendorGallery] 结束进程失败: {reason}",
                            f"[VendorGallery] 警告: 窗口可能未完全关闭: HWND={hwnd}"]
        assert not album.window.destroyed


def test_a_window_no_longer_an_album_is_not_ended(desk, capsys):
    album = scenes.album_window(desk, refuse_close=True)
    album.window.title = "别的网页"
    assert vg._close_single_vendorgallery_window(album.window.hwnd) is False
    assert album.window.process.alive
    assert "[VendorGallery] 结束进程失败: 窗口已不是相册窗口" in lines(capsys)


def test_alt_f4_is_never_sent_to_another_window(desk):
    album = scenes.album_window(desk, refuse_close=True)
    notes = desk.window("Notepad", "笔记.txt", (0, 0, 600, 400))  # in front; closes on Alt+F4
    desk.faults.inject("SetForegroundWindow", returns=False, when=lambda hwnd: hwnd == album.window.hwnd)
    desk.faults.inject("TerminateProcess", returns=False)
    assert vg._close_single_vendorgallery_window(album.window.hwnd) is False
    assert not notes.destroyed
    assert not [e for e in desk.log if e.kind == "key_down" and e.key == "F4"]


def test_close_every_album_window(desk, capsys):
    first = scenes.album_window(desk)
    second = scenes.album_window(desk, title="种草相册Lite")
    assert vg._close_vendorgallery_window(first.window.hwnd) is None
    assert first.window.destroyed and second.window.destroyed
    out = lines(capsys)
    assert out[0] == "[VendorGallery] 共发现 2 个相关小程序窗口，开始逐个关闭"
    assert out.count(f"[VendorGallery] 准备关闭窗口 HWND={first.window.hwnd}, Title='微商相册'") == 1
    assert out[-1] == "[VendorGallery] 所有相关小程序窗口已关闭"


def test_close_with_nothing_open_waits_the_search(desk, capsys):
    vg._close_vendorgallery_window()
    assert 3.0 <= desk.clock.elapsed < 3.3
    assert lines(capsys) == ["[VendorGallery] 未找到需关闭的微商相册窗口"]
