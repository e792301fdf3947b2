import pytest

from kestrix import sim


@pytest.fixture
def tree(desk):
    main = desk.window("WeChatMainWndForPC", "微信", (0, 0, 800, 600))
    dialog = desk.window("#32770", "另存为", (100, 100, 700, 500))
    band = desk.window("WorkerW", "", (100, 140, 700, 180), parent=dialog)
    bar = desk.window("ToolbarWindow32", "地址: 桌面", (160, 144, 500, 176), parent=band)
    ok = desk.window("Button", "保存(&S)", (500, 460, 590, 490), parent=dialog, control_id=1)
    return main, dialog, band, bar, ok


def test_window_found_by_class_and_title(desk, tree):
    main, dialog, *_ = tree
    assert desk.FindWindow("#32770", "另存为") == dialog.hwnd
    assert desk.FindWindow("WeChatMainWndForPC", None) == main.hwnd
    assert desk.FindWindow(None, "微信") == main.hwnd
    assert desk.FindWindow("#32770", "Save As") == 0


def test_enumeration_follows_z_order_and_tree_order(desk, tree):
    main, dialog, band, bar, ok = tree
    assert desk.EnumWindows() == [dialog.hwnd, main.hwnd]  # newest on top
    desk.SetForegroundWindow(main.hwnd)
    assert desk.EnumWindows() == [main.hwnd, dialog.hwnd]
    assert desk.EnumChildWindows(dialog.hwnd) == [band.hwnd, bar.hwnd, ok.hwnd]  # depth first


def test_find_window_ex_searches_direct_children_only(desk, tree):
    _, dialog, band, bar, ok = tree
    assert desk.FindWindowEx(dialog.hwnd, 0, "Button", "保存(&S)") == ok.hwnd
    assert desk.FindWindowEx(dialog.hwnd, 0, "ToolbarWindow32", None) == 0
    assert desk.FindWindowEx(band.hwnd, 0, "ToolbarWindow32", None) == bar.hwnd
    assert desk.FindWindowEx(dialog.hwnd, ok.hwnd, "Button", None) == 0


def test_dialog_items_and_control_ids(desk, tree):
    _, dialog, _, _, ok = tree
    assert desk.GetDlgItem(dialog.hwnd, 1) == ok.hwnd
    assert desk.GetDlgCtrlID(ok.hwnd) == 1
    with pytest.raises(sim.Win32Error):
        desk.GetDlgItem(dialog.hwnd, 2)


def test_visibility_follows_ancestors(desk, tree):
    _, dialog, band, bar, _ = tree
    assert desk.IsWindowVisible(bar.hwnd)
    desk.ShowWindow(band.hwnd, sim.SW_HIDE)
    assert not desk.IsWindowVisible(bar.hwnd) and desk.IsWindow(bar.hwnd)
    assert desk.ShowWindow(band.hwnd, sim.SW_RESTORE) is False  # it was hidden
    assert desk.IsWindowVisible(bar.hwnd)


@pytest.mark.parametrize("call, args", [
    ("GetWindowRect", ()), ("GetClassName", ()), ("ScreenToClient", ((0, 0),)), ("PostMessage", (sim.WM_CLOSE, 0, 0)),
])
def test_calls_on_a_destroyed_window_raise_like_pywin32(desk, tree, call, args):
    _, dialog, *_ = tree
    desk.destroy(dialog)
    assert not desk.IsWindow(dialog.hwnd)
    assert desk.GetWindowText(dialog.hwnd) == ""
    with pytest.raises(sim.Win32Error) as err:
        getattr(desk, call)(dialog.hwnd, *args)
    assert err.value.winerror == 1400


def test_destroying_a_window_destroys_its_children_and_hands_on_the_foreground(desk, tree):
    main, dialog, band, bar, ok = tree
    assert desk.GetForegroundWindow() == dialog.hwnd
    desk.destroy(dialog)
    assert not any(desk.IsWindow(w.hwnd) for w in (band, bar, ok))
    assert desk.GetForegroundWindow() == main.hwnd


def test_move_window_carries_children_and_elements(desk, tree):
    _, dialog, _, bar, _ = tree
    button = sim.Element("ButtonControl", "x", rect=(150, 300, 200, 330))
    dialog.add(button)
    desk.MoveWindow(dialog.hwnd, 0, 50, 800, 700, True)
    assert desk.GetWindowRect(dialog.hwnd) == (0, 50, 800, 750)
    assert desk.GetWindowRect(bar.hwnd) == (60, 94, 400, 126)
    assert button.rect == (50, 250, 100, 280)
    assert desk.ScreenToClient(dialog.hwnd, (10, 60)) == (10, 10)
    assert desk.ClientToScreen(dialog.hwnd, (10, 10)) == (10, 60)


def test_owner_process_and_thread(desk):
    app = desk.process("WeChatAppEx.exe")
    window = desk.window("Chrome_WidgetWin_0", "相册", (0, 0, 400, 400), process=app)
    tid, pid = desk.GetWindowThreadProcessId(window.hwnd)
    assert pid == app.pid and tid > 0
    assert desk.ProcessName(pid) == "WeChatAppEx.exe"
    assert desk.GetWindowThreadProcessId(12345) == (0, 0)


def test_monitors_work_areas_and_metrics():
    desk = sim.Desktop(monitors=[sim.Monitor((0, 0, 1920, 1080), (0, 0, 1920, 1040), primary=True),
                                 sim.Monitor((-1280, 100, 0, 1124), (-1280, 100, 0, 1084))])
    assert [desk.GetSystemMetrics(i) for i in (76, 77, 78, 79, 0, 1, 80)] == [-1280, 0, 3200, 1124, 1920, 1080, 2]
    left = desk.window("Chrome_WidgetWin_0", "x", (-1000, 200, -600, 900))
    info = desk.GetMonitorInfo(desk.MonitorFromWindow(left.hwnd, sim.MONITOR_DEFAULTTONEAREST))
    assert info["Work"] == (-1280, 100, 0, 1084) and info["Flags"] == 0
    off = desk.window("Chrome_WidgetWin_0", "y", (5000, 0, 5100, 100))
    assert desk.MonitorFromWindow(off.hwnd, sim.MONITOR_DEFAULTTONULL) == 0
    nearest = desk.MonitorFromWindow(off.hwnd, sim.MONITOR_DEFAULTTONEAREST)
    assert desk.GetMonitorInfo(nearest)["Flags"] == 1
    assert desk.MonitorFromPoint((-5, 500)) == desk.EnumDisplayMonitors()[1]
