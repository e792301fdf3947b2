import pytest

from kestrix import _winapi as w, sim, uia


@pytest.fixture
def window(desk):
    win = desk.window("Chrome_WidgetWin_0", "商品笔记", (0, 0, 500, 500))
    win.add(sim.Element("ButtonControl", "下载", rect=(10, 10, 100, 40)))
    return win


@pytest.mark.parametrize("inject, expect", [
    (dict(), sim.Win32Error),
    (dict(raises=OSError), OSError),
    (dict(raises=ValueError("boom")), ValueError),
])
def test_injected_errors_are_raised(desk, window, inject, expect):
    desk.faults.inject("GetWindowRect", **inject)
    with pytest.raises(expect):
        desk.GetWindowRect(window.hwnd)


@pytest.mark.parametrize("name, value, call", [
    ("FindWindow", 0, lambda d, h: d.FindWindow("Chrome_WidgetWin_0", None)),
    ("IsWindowVisible", False, lambda d, h: d.IsWindowVisible(h)),
    ("GetWindowText", None, lambda d, h: d.GetWindowText(h)),
])
def test_injected_results_replace_the_answer(desk, window, name, value, call):
    desk.faults.inject(name, returns=value)
    assert call(desk, window.hwnd) == value


def test_faults_can_be_limited_by_count_and_arguments(desk, window):
    other = desk.window("Button", "x", (0, 0, 5, 5))
    fault = desk.faults.inject("GetClassName", times=2, when=lambda hwnd: hwnd == window.hwnd)
    assert desk.GetClassName(other.hwnd) == "Button"
    for _ in range(2):
        with pytest.raises(sim.Win32Error):
            desk.GetClassName(window.hwnd)
    assert desk.GetClassName(window.hwnd) == "Chrome_WidgetWin_0"
    assert fault.hits == 2
    desk.faults.clear()


def test_injected_failures_reach_cpp(desk, window):
    desk.faults.inject("SetForegroundWindow")
    with pytest.raises(RuntimeError, match="injected failure"):
        w.SetForegroundWindow(window.hwnd)


@pytest.mark.parametrize("op, action", [
    ("Click", lambda c: c.Click()),
    ("FindAll", lambda c: c.GetParentControl().FindAll()),
    ("BoundingRectangle", lambda c: c.BoundingRectangle),
    ("WheelDown", lambda c: c.WheelDown(wheelTimes=1)),
])
def test_uia_operations_fail_on_request(desk, window, op, action):
    control = uia.ControlFromHandle(window.hwnd).ButtonControl(Name="下载")
    control.Exists(0)
    desk.faults.inject(f"uia.{op}", times=1)
    with pytest.raises(RuntimeError):
        action(control)
    action(control)  # only once
