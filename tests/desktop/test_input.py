import pytest

from kestrix import sim


@pytest.fixture
def board(desk):
    """Two overlapping windows; the upper one holds a button and an edit."""
    lower = desk.window("WeChatMainWndForPC", "微信", (0, 0, 1000, 800))
    upper = desk.window("Chrome_WidgetWin_0", "商品笔记", (500, 0, 1000, 800))
    hits = []
    lower.add(sim.Element("ButtonControl", "under", rect=(600, 100, 700, 140), on_click=lambda e: hits.append("under")))
    button = sim.Element("ButtonControl", "下载", rect=(600, 100, 700, 140), on_click=lambda e: hits.append("下载"),
                         on_double_click=lambda e: hits.append("double"))
    edit = sim.Element("EditControl", "输入", rect=(520, 700, 980, 780))
    upper.add(button, edit)
    return lower, upper, button, edit, hits


def click(desk, x, y, hold=0.05):
    desk.SetCursorPos(x, y)
    desk.mouse_event(sim.MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0)
    desk.sleep(hold)
    desk.mouse_event(sim.MOUSEEVENTF_LEFTUP, 0, 0, 0, 0)


def test_a_click_goes_to_the_topmost_window_under_the_cursor(desk, board):
    lower, upper, button, _, hits = board
    click(desk, 650, 120)
    assert hits == ["下载"]
    desk.SetForegroundWindow(lower.hwnd)
    click(desk, 650, 120)
    assert hits == ["下载", "under"]
    assert desk.log.clicks()[0] is button


def test_double_click_and_long_press(desk, board):
    _, _, button, _, hits = board
    presses = []
    button.on("on_mouse_up", lambda e: presses.append(round(e.held, 2)))
    click(desk, 650, 120)
    click(desk, 650, 120)
    assert hits == ["下载", "下载", "double"]
    click(desk, 650, 120, hold=3.0)
    assert presses == [0.05, 0.05, 3.0]


def test_press_and_release_on_different_elements_is_no_click(desk, board):
    _, _, _, _, hits = board
    desk.SetCursorPos(650, 120)
    desk.mouse_event(sim.MOUSEEVENTF_LEFTDOWN)
    desk.SetCursorPos(900, 400)
    desk.mouse_event(sim.MOUSEEVENTF_LEFTUP)
    assert hits == []


def test_absolute_moves_map_to_the_primary_screen(desk):
    desk.mouse_event(sim.MOUSEEVENTF_MOVE | sim.MOUSEEVENTF_ABSOLUTE, 65535, 32768)
    assert desk.GetCursorPos() == (1919, 540)
    desk.mouse_event(sim.MOUSEEVENTF_MOVE, -19, 10)
    assert desk.GetCursorPos() == (1900, 550)


def test_keys_go_to_the_focused_element_and_edits_type(desk, board):
    _, _, _, edit, _ = board
    desk.focus_element(edit)
    for ch in "AB":
        desk.keybd_event(ord(ch), 0, 0, 0)
        desk.keybd_event(ord(ch), 0, sim.KEYEVENTF_KEYUP, 0)
    desk.keybd_event(0, ord("好"), sim.KEYEVENTF_UNICODE, 0)
    assert edit.value == "ab好"
    assert desk.log.combos() == ["a", "b", "好"]


def test_ctrl_c_in_an_edit_copies_its_text(desk, board):
    _, _, _, edit, _ = board
    edit.value = "笔记.zip"
    desk.focus_element(edit)
    seq = desk.GetClipboardSequenceNumber()
    for vk, flags in ((sim.VK_CONTROL, 0), (67, 0), (67, 2), (sim.VK_CONTROL, 2)):
        desk.keybd_event(vk, 0, flags, 0)
    assert desk.clipboard.text() == "笔记.zip"
    assert desk.GetClipboardSequenceNumber() > seq
    assert desk.log.combos() == ["Ctrl+C"]


def test_alt_f4_closes_the_foreground_window(desk, board):
    lower, upper, *_ = board
    desk.SendInput([(sim.INPUT_KEYBOARD, 0, 0, 0, sim.VK_MENU, 0, 0), (sim.INPUT_KEYBOARD, 0, 0, 0, sim.VK_F4, 0, 0),
                    (sim.INPUT_KEYBOARD, 0, 0, 0, sim.VK_F4, 0, 2), (sim.INPUT_KEYBOARD, 0, 0, 0, sim.VK_MENU, 0, 2)])
    desk.sleep(0.1)
    assert not desk.IsWindow(upper.hwnd) and desk.IsWindow(lower.hwnd)


def test_wheel_input_goes_to_the_element_under_the_cursor(desk, board):
    _, upper, _, _, _ = board
    deltas = []
    upper.element.on("on_wheel", lambda e: deltas.append(e.delta))
    desk.SetCursorPos(800, 400)
    desk.mouse_event(sim.MOUSEEVENTF_WHEEL, 0, 0, (-120) & 0xFFFFFFFF, 0)
    desk.SendInput([{"type": sim.INPUT_MOUSE, "flags": sim.MOUSEEVENTF_WHEEL, "mouse_data": 240}])
    assert deltas == [-120, 240]
