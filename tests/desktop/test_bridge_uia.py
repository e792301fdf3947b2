"""UI Automation from C++: controls wrap the Python layer's, on one tree."""

import pytest

from kestrix import _platform, _winapi as w, sim, uia
from kestrix.sim import scenes

cuia = w.uia


@pytest.fixture
def app(desk):
    window = scenes.miniapp_window(desk, title="产品笔记", rect=(1000, 0, 1400, 900), content_height=3000)
    clicks = []
    window.page.text("标题", (1010, 60, 1200, 90))
    window.page.button("一键下载", (1200, 800, 1300, 840), on_click=lambda e: clicks.append(e.kind))
    window.page.add(sim.Element("EditControl", "地址和搜索栏", rect=(1010, 40, 1390, 58), value="about:blank"))
    window.page.text("底部", (1010, 2000, 1100, 2030))
    return window, clicks


def test_cpp_reads_the_same_tree(app):
    window, _ = app
    root = cuia.ControlFromHandle(window.hwnd)
    assert root.Name == "产品笔记" and root.ClassName == "Chrome_WidgetWin_0"
    assert [c.Name for c in root.FindAll()] == [c.Name for c in uia.ControlFromHandle(window.hwnd).FindAll()]
    title = root.Find(control_type=uia.ControlType.TextControl, name="标题")
    assert title.Exists() and title.BoundingRectangle == (1010, 60, 1200, 90)
    assert title.GetParentControl().ControlTypeName == "DocumentControl"
    assert root.GetProgenyControl(2, 0, uia.ControlType.TextControl).Name == "标题"
    assert root.GetProgenyControl(2, 9) is None
    assert cuia.ControlFromHandle(0xBAD) is None


def test_cpp_actions_reach_the_scene(desk, app):
    window, clicks = app
    root = cuia.ControlFromHandle(window.hwnd)
    button = root.Find(control_type=uia.ControlType.ButtonControl, name="一键下载")
    button.Click()
    assert button.HasInvoke()
    button.Invoke()
    assert clicks == ["click", "invoke"]
    edit = root.Find(control_type=uia.ControlType.EditControl, regex="地址")
    edit.SetValue("https://example.invalid/")
    assert edit.GetValue() == "https://example.invalid/"
    assert root.Find(name="标题").GetValue() is None


def test_cpp_wheel_scroll_and_roll_into_view(desk, app):
    window, _ = app
    root = cuia.ControlFromHandle(window.hwnd)
    doc = root.Find(control_type=uia.ControlType.DocumentControl, name="Page-Frame", depth=2)
    doc.WheelDown(2)
    assert window.page.offset == 2 * scenes.WHEEL_STEP_PX
    assert doc.VerticallyScrollable()
    assert doc.Scroll(uia.ScrollAmount.NoAmount, uia.ScrollAmount.SmallDecrement)
    assert window.page.offset == 0
    assert cuia.RollIntoView(doc, root.Find(name="底部"), bias=20)


def test_cpp_long_press_and_vanished_controls(desk, app):
    window, _ = app
    root = cuia.ControlFromHandle(window.hwnd)
    title = root.Find(name="标题")
    held = []
    title.Exists()
    window.page.document.find("标题").on("on_mouse_up", lambda e: held.append(e.held))
    x, y = title.MoveCursorToInnerPos()
    cuia.PressMouse(x, y, 3.0)
    cuia.ReleaseMouse(0.08)
    assert held == [pytest.approx(3.0)]
    desk.destroy(window)
    with pytest.raises(RuntimeError, match="no longer available"):
        title.BoundingRectangle


def test_cpp_uia_without_a_desktop_refuses():
    assert not _platform.installed()
    with pytest.raises(_platform.NoDesktopError):
        cuia.ControlFromHandle(1)
