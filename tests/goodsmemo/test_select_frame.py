"""The select page's frame: list bounds, page tests and small services."""
import pytest

from kestrix import sim, uia
from kestrix.sim import scenes

from goodsmemo_support import EXAMPLE_WINDOW as WIN, window_with as frame


def T(name, rect, kind="TextControl"):
    return sim.Element(kind, name, rect=rect)


@pytest.mark.parametrize("elements, bounds, footer_detected", [
    ([], (55, 862, 108), False),
    ([T("选择下载", (300, 100, 400, 140))], (148, 862, 108), False),
    ([T("选择下载", (300, 100, 400, 140), "ButtonControl")], (148, 862, 108), False),
    ([T("清空选择", (120, 700, 220, 730), "ButtonControl")], (55, 694, 108), True),
    ([T(" 清空选择 ", (120, 700, 220, 730), "ButtonControl")], (55, 694, 108), True),
    ([T("清空 选择", (120, 700, 220, 730), "ButtonControl")], (55, 862, 108), False),
    ([T("清空选择", (120, 900, 220, 930), "ButtonControl")], (55, 862, 108), True),
    ([T("图片12", (120, 800, 180, 820))], (55, 755, 108), True),
    ([T("图片123456789", (120, 800, 180, 820))], (55, 862, 108), False),
    ([T("图片：1", (120, 800, 180, 820))], (55, 862, 108), False),
    ([T("长按图片可多选", (120, 890, 300, 910))], (55, 862, 108), True),
    ([T("长按图片可多选", (120, 800, 300, 820))], (55, 792, 108), True),
    ([T("Page-Frame", (120, 60, 680, 940), "DocumentControl"), T("Page-Frame", (0, 0, 900, 900), "DocumentControl")],
     (62, 862, 125), False),
    ([T("选择下载", (300, 210, 400, 250)), T("清空选择", (120, 300, 220, 330), "ButtonControl")], (258, 858, 108), True),
])
def test_list_bounds(gm, desk, lines, elements, bounds, footer_detected):
    w, controls = frame(desk, *elements)
    assert gm._get_select_content_y_bounds(w.hwnd, controls) == bounds
    top, footer, left = bounds
    assert lines() == [f"[Select] 列表区 top>={top} 行顶<{footer} left>={left} footer_detected={footer_detected}",
                       "[Select] 窗口范围 win_t=50 win_b=950 win_l=100 win_r=700"]


def test_frame_of_no_window(gm, desk):
    assert gm._miniapp_window_rect(0x7777) == (0, 0, 0, 0)
    assert gm._get_select_content_y_bounds(0x7777, []) == (5, 605, 8)
    assert gm._get_select_list_content_rect(0x7777) == (15, 80, -15, -80)
    assert gm._focus_select_page(0x7777) is False
    assert gm._find_chrome_render_hwnd(0x7777) == 0x7777


def test_page_tests(gm, desk):
    w, controls = frame(desk, T("选择下载", (300, 100, 400, 140), "ButtonControl"), T("下载保存", (500, 900, 600, 930)))
    assert gm._has_select_download_header(w.hwnd, controls) is False
    assert gm._is_select_download_multi_mode(w.hwnd, controls) is False
    w.add(T("选 择下载", (300, 100, 400, 140)), T("清空\n选择", (120, 900, 220, 930), "ButtonControl"))
    assert gm._has_select_download_header(w.hwnd) is True and gm._is_select_download_page(w.hwnd) is True
    assert gm._is_select_download_multi_mode(w.hwnd) is True
    assert gm._has_select_download_header(w.hwnd, []) is False  # a given list is used as it is
    assert gm._has_over_100m_limit_dialog(w.hwnd) is False
    w.add(T("全部素材大小超过100M，无法生成压缩包", (120, 400, 600, 430)))
    assert gm._has_over_100m_limit_dialog(w.hwnd) is True


def test_an_unreadable_control_is_passed_over(gm, desk):
    bad = T("选择下载", (300, 100, 400, 140))
    w, controls = frame(desk, bad, T("选择下载", (300, 150, 400, 190)))
    desk.faults.inject("uia.Name", when=lambda e: e is bad)
    assert gm._get_select_content_y_bounds(w.hwnd, controls)[0] == 198
    desk.faults.inject("uia.ControlType")
    assert gm._has_select_download_header(w.hwnd, controls) is False


def test_render_window_and_list_rect(gm, desk):
    main = scenes.main_window(desk)
    first = scenes.miniapp_window(desk, rect=(120, 80, 420, 500), parent=main)
    second = scenes.miniapp_window(desk, rect=(450, 80, 750, 500), parent=main)
    assert gm._find_chrome_render_hwnd(main.hwnd) == second.page.render.hwnd
    assert gm._find_chrome_render_hwnd(first.page.render.hwnd) == first.page.render.hwnd
    assert gm._get_select_list_content_rect(first.hwnd) == (135, 160, 405, 420)


def test_focus_parks_the_cursor_without_a_click(gm, desk):
    app = scenes.miniapp_window(desk, rect=(1200, 40, 1620, 1000))
    other = desk.window("Notepad", "x", (0, 0, 500, 500))
    assert desk.foreground == other.hwnd
    assert gm._focus_select_page(app.hwnd) is True
    assert desk.foreground == app.hwnd and desk.cursor == (1608, 520)
    assert not desk.log.of("down", "click")


def test_centre_click_falls_back_to_mouse_events(gm, desk):
    w, _ = frame(desk)
    box = sim.Element("GroupControl", "", rect=(110, 120, 131, 141))
    clicks = []
    box.on("on_click", lambda e: clicks.append((e.x, e.y)))
    w.add(box)
    desk.faults.inject("uia.Click")
    ctrl = uia.ControlFromHandle(w.hwnd).FindAll()[0]
    assert gm._click_control_center(ctrl) is True
    assert clicks == [(120, 130)] and desk.held_buttons == set()


def test_centre_click_never_leaves_the_button_down(gm, desk):
    # The release fails once after the press: the call fails, and a second
    # release still lets the button up.
    w, _ = frame(desk, sim.Element("GroupControl", "", rect=(110, 120, 131, 141)))
    desk.faults.inject("uia.Click")
    desk.faults.inject("mouse_event", when=lambda flags, *rest: flags == sim.MOUSEEVENTF_LEFTUP, times=1)
    ctrl = uia.ControlFromHandle(w.hwnd).FindAll()[0]
    assert gm._click_control_center(ctrl) is False
    assert desk.held_buttons == set()


def test_rect_key_and_type_name(gm, desk):
    w, controls = frame(desk, T("a", (1, 2, 3, 4)), T("", (5, 6, 7, 8), "ImageControl"),
                        T("", (0, 0, 1, 1), "DocumentControl"), T("b", (0, 0, 1, 1), "GroupControl"),
                        T("c", (0, 0, 1, 1), "ButtonControl"))
    assert [gm._control_rect_key(c) for c in controls[:2]] == [(1, 2, 3, 4), (5, 6, 7, 8)]
    assert [gm._control_type_name(c) for c in controls] == ["Text", "Image", "50030", "Group", "Button"]
    desk.faults.inject("uia.BoundingRectangle")
    desk.faults.inject("uia.ControlType")
    assert gm._control_rect_key(controls[0]) == (0, 0, 0, 0)
    assert gm._control_type_name(controls[0]) == "Unknown"
