import pytest

from kestrix import sim


def test_posted_messages_wait_for_the_clock_and_sent_ones_do_not(desk):
    window = desk.window("Chrome_WidgetWin_0", "商品笔记", (0, 0, 400, 400))
    seen = []
    window.on(0x0400, lambda e: seen.append(("user", e.posted)) or 7)
    assert desk.PostMessage(window.hwnd, sim.WM_CLOSE, 0, 0) is True
    assert desk.IsWindow(window.hwnd)  # queued, not yet handled
    assert desk.SendMessage(window.hwnd, 0x0400, 0, 0) == 7
    assert seen == [("user", False)]
    desk.sleep(0.1)
    assert not desk.IsWindow(window.hwnd)
    assert [(e.message, e.posted) for e in desk.log.messages()] == [(0x0400, False), (sim.WM_CLOSE, True)]


def test_a_window_may_refuse_to_close(desk):
    stubborn = desk.window("Chrome_WidgetWin_0", "相册", (0, 0, 400, 400), on_close=lambda w: False)
    desk.PostMessage(stubborn.hwnd, sim.WM_CLOSE, 0, 0)
    desk.sleep(1)
    assert desk.IsWindow(stubborn.hwnd)


def test_bm_click_runs_the_button_handler(desk):
    dialog = desk.window("#32770", "另存为", (0, 0, 400, 300))
    clicks = []
    button = desk.window("Button", "保存(&S)", (300, 250, 390, 290), parent=dialog, control_id=1,
                         on_click=lambda e: clicks.append(e.kind))
    desk.PostMessage(button.hwnd, sim.BM_CLICK, 0, 0)
    desk.sleep(0.2)
    assert clicks == ["click"]


@pytest.mark.parametrize("delta, expected", [(-120, -120), (120, 120)])
def test_wm_mousewheel_reaches_the_element_under_its_point(desk, delta, expected):
    window = desk.window("Chrome_WidgetWin_0", "商品笔记", (100, 100, 500, 700))
    wheels = []
    target = sim.Element("ListControl", "list", rect=(120, 200, 480, 600), on_wheel=lambda e: wheels.append(e.delta))
    window.add(target)
    wparam = sim.constants.makelong(0, delta)
    lparam = sim.constants.makelong(300, 400)
    desk.SendMessage(window.hwnd, sim.WM_MOUSEWHEEL, wparam, lparam)
    assert wheels == [expected]


def test_makelong_packs_negative_words_as_twos_complement():
    assert sim.constants.makelong(0, -120) == 0xFF880000
    assert sim.constants.makelong(-5, 3) == 0x0003FFFB
    assert sim.constants.signed16(sim.constants.hiword(0xFF880000)) == -120
