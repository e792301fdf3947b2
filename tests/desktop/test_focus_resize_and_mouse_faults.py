"""Desktop behaviours the mini-program downloaders lean on: the focus a
window gets back when it returns to the front, child windows that stretch
with their frame, mini-program windows inside the main window, and
injectable failures of the layer's mouse and property reads."""
import pytest

from kestrix import sim, uia
from kestrix.sim import scenes


def test_a_window_gets_its_focused_element_back(desk):
    dialog = scenes.save_as_dialog(desk, file_name="笔记.zip")
    app = scenes.miniapp_window(desk)
    desk.SetForegroundWindow(app.hwnd)
    desk.SetForegroundWindow(dialog.window.hwnd)
    desk.clipboard.clear()
    desk.keybd_event(sim.VK_CONTROL, 0, 0, 0)
    desk.keybd_event(67, 0, 0, 0)
    desk.keybd_event(67, 0, sim.KEYEVENTF_KEYUP, 0)
    desk.keybd_event(sim.VK_CONTROL, 0, sim.KEYEVENTF_KEYUP, 0)
    assert desk.clipboard.text() == "笔记.zip"


def test_focus_is_not_given_back_to_a_dead_element(desk):
    dialog = scenes.save_as_dialog(desk)
    other = desk.window("Notepad", "x", (0, 0, 300, 300))
    desk.destroy(dialog.edit)
    desk.SetForegroundWindow(dialog.window.hwnd)
    assert desk.focused_element is None and desk.GetFocus() == dialog.window.hwnd
    assert other


def test_children_stretch_with_their_frame(desk):
    app = scenes.miniapp_window(desk, rect=(100, 100, 500, 600))
    badge = desk.window("Static", "", (120, 140, 160, 160), parent=app)
    desk.MoveWindow(app.hwnd, 50, 0, 400, 1000, True)
    assert app.rect == (50, 0, 450, 1000)
    assert app.page.render.rect == (50, scenes.TITLE_BAR, 450, 1000)
    assert badge.rect == (70, 40, 110, 60)


def test_miniapp_window_inside_the_main_window(desk):
    main = scenes.main_window(desk)
    app = scenes.miniapp_window(desk, rect=(150, 100, 600, 700), parent=main)
    assert app.parent is main and app.hwnd in desk.EnumChildWindows(main.hwnd)
    assert app.hwnd not in desk.EnumWindows()


@pytest.mark.parametrize("op, call", [
    ("uia.PressMouse", lambda: uia.PressMouse(10, 10, waitTime=0)),
    ("uia.ReleaseMouse", lambda: uia.ReleaseMouse(waitTime=0)),
])
def test_mouse_press_faults(desk, op, call):
    desk.faults.inject(op, times=1)
    with pytest.raises(RuntimeError, match=op):
        call()
    call()


def test_held_buttons(desk):
    desk.window("Notepad", "x", (0, 0, 300, 300))
    uia.PressMouse(10, 10, waitTime=0)
    assert desk.held_buttons == {"left"}
    uia.ReleaseMouse(waitTime=0)
    assert desk.held_buttons == set()


@pytest.mark.parametrize("prop", ["Name", "ControlType"])
def test_property_read_faults(desk, prop):
    w = desk.window("Notepad", "x", (0, 0, 300, 300))
    w.add(sim.Element("TextControl", "a", rect=(0, 0, 10, 10)))
    (ctrl,) = uia.ControlFromHandle(w.hwnd).FindAll()
    desk.faults.inject(f"uia.{prop}", when=lambda element: element.name == "a")
    with pytest.raises(RuntimeError):
        getattr(ctrl, prop)


def test_save_lands_at_another_name_or_folder(desk, home):
    dialog = scenes.save_as_dialog(desk, folder="下载", file_name="a.zip", content=b"PK",
                                   lands_as="a(1).zip", lands_in=scenes.home_folder("Documents"))
    dialog.save_button.element.handler("on_click")(None)
    assert dialog.saved_path == scenes.home_folder("Documents", "a(1).zip")


def test_stale_file(desk, home):
    import os

    path = scenes.write_file(desk, os.path.join(home, "Desktop", "old.zip"), b"x", at=desk.time() - 600)
    assert os.path.getmtime(path) == pytest.approx(desk.time() - 600)
