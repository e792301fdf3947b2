"""The note window: match rule, search order, foreground and height stretch."""
import pytest

from kestrix import sim
from kestrix.sim import scenes


def window(desk, title="商品笔记", rect=(100, 100, 300, 300), cls="Chrome_WidgetWin_0", **kw):
    return desk.window(cls, title, rect, **kw)


@pytest.mark.parametrize("cls, title, size, visible, matches", [
    ("Chrome_WidgetWin_0", "商品笔记", (200, 200), True, True),
    ("Chrome_WidgetWin_1", "商品笔记 - 分享", (640, 900), True, True),
    ("Chrome_WidgetWin_0", "商品笔记", (199, 200), True, False),
    ("Chrome_WidgetWin_0", "商品笔记", (200, 199), True, False),
    ("Chrome_RenderWidgetHostHWND", "商品笔记", (300, 300), True, True),
    ("chrome_widgetwin_0", "商品笔记", (300, 300), True, False),
    ("Chrome_WidgetWin_0", "产品笔记", (300, 300), True, False),
    ("Chrome_WidgetWin_0", "商品笔记", (300, 300), False, False),
    ("Chrome_WidgetWin_0", "商品笔记 notes.md - Editor", (300, 300), True, False),
    ("Chrome_WidgetWin_0", "商品笔记.MD.bak", (300, 300), True, False),
    ("Chrome_WidgetWin_0", "Cursor 商品笔记", (300, 300), True, False),
])
def test_window_match_rule(gm, desk, cls, title, size, visible, matches):
    w = window(desk, title, (50, 50, 50 + size[0], 50 + size[1]), cls, visible=visible)
    assert gm._miniapp_window_matches(w.hwnd) is matches


def test_a_window_whose_reads_fail_does_not_match(gm, desk):
    w = window(desk)
    desk.faults.inject("GetWindowRect")
    assert gm._miniapp_window_matches(w.hwnd) is False


@pytest.mark.parametrize("cls, title, found", [
    ("WeChatMainWndForPC", "", True),          # the exact class, found by FindWindow
    ("WeChatLoginWnd", "微信", True),
    ("WeChatX", "  WeChat ", True),
    ("WeChatX", "WeChat Helper", False),
    ("QtWindow", "微信", False),
])
def test_main_window(gm, desk, cls, title, found):
    desk.window("Notepad", "微信 notes", (0, 0, 300, 300))
    w = desk.window(cls, title, (0, 0, 800, 600))
    assert gm._find_wechat_main_hwnd() == (w.hwnd if found else None)


def test_search_inside_the_main_window_first_largest_wins(gm, desk, lines):
    main = scenes.main_window(desk)
    small = scenes.miniapp_window(desk, rect=(120, 80, 420, 500), parent=main)
    big = scenes.miniapp_window(desk, rect=(450, 80, 1050, 780), parent=main)
    equal = scenes.miniapp_window(desk, rect=(460, 90, 1060, 790), parent=main)
    top_level = scenes.miniapp_window(desk, rect=(0, 0, 1900, 1000))  # larger, but second in line
    # Equal areas: the walk pops the last-listed child first, so it wins.
    assert gm._find_child_miniapp_hwnd(main.hwnd) == equal.hwnd
    desk.destroy(equal)
    desk.SetForegroundWindow(top_level.hwnd)
    assert gm._search_miniapp_hwnd(timeout=5) == big.hwnd
    assert desk.foreground == main.hwnd
    out = lines()
    assert out[0] == "[GoodsMemoV2] ========== 开始搜索小程序窗口 =========="
    assert out[1] == f"[GoodsMemoV2] 找到微信主窗口: {main.hwnd:#x}"
    assert out[2] == f"[GoodsMemoV2] ✓ 找到小程序窗口: hwnd={big.hwnd:#x}, class=Chrome_WidgetWin_0, title=商品笔记, size=600x700"
    assert small


def test_search_falls_back_to_top_level_and_waits(gm, desk):
    scenes.main_window(desk)
    first = scenes.miniapp_window(desk, rect=(0, 0, 400, 400))
    second = scenes.miniapp_window(desk, rect=(500, 0, 900, 400))  # same area, met later
    assert gm._find_miniapp_hwnd() in (first.hwnd, second.hwnd)
    order = desk.EnumWindows()
    assert gm._find_miniapp_hwnd() == [h for h in order if h in (first.hwnd, second.hwnd)][0]
    desk.destroy(first)
    desk.destroy(second)
    start = desk.time()
    desk.clock.after(7.0, lambda: scenes.miniapp_window(desk, rect=(0, 0, 400, 400)))
    found = gm._search_miniapp_hwnd(timeout=30)
    assert found is not None and 7.0 <= desk.time() - start < 7.5


def test_search_gives_up_at_its_limit(gm, desk, lines):
    start = desk.time()
    assert gm._search_miniapp_hwnd(0) is None
    assert desk.time() == start
    assert lines() == ["[GoodsMemoV2] ========== 开始搜索小程序窗口 ==========", "[GoodsMemoV2] 未找到小程序窗口"]
    assert gm._search_miniapp_hwnd(timeout=3) is None
    assert 3.0 <= desk.time() - start < 3.3


def test_refused_foreground_still_returns_the_window(gm, desk):
    w = scenes.miniapp_window(desk)
    desk.faults.inject("SetForegroundWindow")
    assert gm._search_miniapp_hwnd(timeout=1) == w.hwnd


def test_list_children(gm, desk):
    main = scenes.main_window(desk)
    app = scenes.miniapp_window(desk, rect=(120, 80, 420, 500), parent=main)
    assert gm._list_children(main.hwnd) == [app.hwnd, app.page.render.hwnd]
    assert gm._list_children(app.page.render.hwnd) == []
    assert gm._list_children(0x7777) == []


def test_stretch_to_the_work_area_on_the_window_s_monitor(gm, home):
    desk = sim.Desktop(monitors=[sim.Monitor((0, 0, 1920, 1080), (0, 0, 1920, 1040), primary=True),
                                 sim.Monitor((1920, -200, 3840, 1240), (1920, -200, 3840, 1200))])
    with sim.installed(desk):
        app = scenes.miniapp_window(desk, rect=(2000, 100, 2420, 700))
        start = desk.time()
        gm._maximize_miniapp_height(app.hwnd)
        assert desk.time() - start == pytest.approx(0.3)
        assert app.rect == (2000, -200, 2420, 1200)
        # The page stretches with its frame.
        assert app.page.render.rect == (2000, -200 + scenes.TITLE_BAR, 2420, 1200)


def test_stretch_of_no_window_logs_the_failure(gm, desk, lines):
    gm._maximize_miniapp_height(0x7777)
    (line,) = lines()
    assert line.startswith("[GoodsMemoV2] 窗口高度最大化失败: ")
