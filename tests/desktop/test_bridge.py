"""The C++ platform interface sees the same simulated world as Python."""

import pytest

from kestrix import _platform, _winapi as w, sim, uia


def test_cpp_and_python_share_one_world(desk):
    window = desk.window("WeChatMainWndForPC", "微信", (10, 20, 810, 620))
    assert w.FindWindow("WeChatMainWndForPC", "微信") == window.hwnd
    assert w.FindWindow("WeChatMainWndForPC", None) == window.hwnd
    assert w.GetWindowText(window.hwnd) == "微信"
    w.MoveWindow(window.hwnd, 0, 0, 400, 300)
    assert desk.GetWindowRect(window.hwnd) == (0, 0, 400, 300)
    assert uia.ControlFromHandle(window.hwnd).BoundingRectangle.width() == 400
    assert w.GetSystemMetrics(sim.SM_CXVIRTUALSCREEN) == 1920
    assert w.GetMonitorInfo(w.MonitorFromWindow(window.hwnd, 2))["Work"] == (0, 0, 1920, 1040)


def test_cpp_input_is_routed_like_python_input(desk):
    window = desk.window("Chrome_WidgetWin_0", "相册", (0, 0, 500, 500))
    clicks = []
    window.add(sim.Element("ButtonControl", "保存", rect=(100, 100, 200, 140), on_click=lambda e: clicks.append(e.time)))
    w.SetCursorPos(150, 120)
    w.mouse_event(sim.MOUSEEVENTF_LEFTDOWN)
    w.sleep(0.05)
    w.mouse_event(sim.MOUSEEVENTF_LEFTUP)
    w.SendInput([(sim.INPUT_MOUSE, 0, 0, -120, 0, 0, sim.MOUSEEVENTF_WHEEL)])
    assert len(clicks) == 1
    assert desk.log.of("wheel")[0].delta == -120
    assert w.GetCursorPos() == (150, 120)


def test_cpp_clock_is_the_virtual_clock(desk):
    t0 = w.time()
    w.sleep(900.0)
    assert w.time() - t0 == 900.0 and desk.clock.slept == 900.0
    assert w.monotonic() == desk.monotonic()


def test_cpp_clipboard_round_trip(desk):
    w.OpenClipboard(0)
    w.EmptyClipboard()
    w.SetClipboardFiles(["/tmp/a.gif"])
    w.SetClipboardBytes(sim.CF_DIB, b"BM..")
    assert w.GetClipboardFiles() == ["/tmp/a.gif"]
    assert w.GetClipboardBytes(sim.CF_DIB) == b"BM.."
    assert w.GetClipboardText() is None
    w.CloseClipboard()
    assert w.IsClipboardFormatAvailable(sim.CF_HDROP)


def test_python_errors_reach_cpp_callers_as_runtime_errors(desk):
    with pytest.raises(RuntimeError, match="Invalid window handle"):
        w.GetWindowRect(0xDEAD)
    desk.faults.inject("FindWindow", returns=0, times=1)
    desk.window("#32770", "另存为", (0, 0, 10, 10))
    assert w.FindWindow("#32770", "另存为") == 0
    assert w.FindWindow("#32770", "另存为") != 0


def test_without_a_desktop_cpp_calls_refuse():
    assert not _platform.installed()
    with pytest.raises(_platform.NoDesktopError, match="no desktop backend installed"):
        w.EnumWindows()
    with pytest.raises(_platform.NoDesktopError):
        w.SetCursorPos(1, 1)


def test_the_pure_cpp_default_refuses_everything_but_the_clock():
    w._use_no_desktop()
    try:
        with sim.installed(sim.Desktop()):
            with pytest.raises(_platform.NoDesktopError, match="simulated desktop"):
                w.IsWindow(1)
            with pytest.raises(_platform.NoDesktopError):
                w.OpenClipboard(0)
            assert w.time() > 1.6e9  # the real clock
    finally:
        w._use_bridge()


def test_makelong_matches_the_simulation():
    for low, high in ((0, -120), (300, 400), (-1, -1), (65535, 0)):
        assert w.MAKELONG(low, high) == sim.constants.makelong(low, high)
