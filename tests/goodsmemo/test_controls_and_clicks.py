"""The control tree, the readiness waits and clicks by name."""
import math

import pytest

from kestrix import sim, uia
from kestrix.sim import scenes


@pytest.fixture
def app(desk):
    return scenes.miniapp_window(desk, rect=(1200, 40, 1620, 1000))


def names(controls):
    return [c.Name for c in controls]


def fill_in_over_time(desk, app, count, every=0.5):
    """Adds one text a tick: a page that is still loading."""
    added = []

    def add():
        if len(added) >= count:
            return False
        y = 100 + 30 * len(added)
        added.append(app.page.text(f"第{len(added)}段", (1220, y, 1500, y + 24)))
        return True

    desk.clock.every(every, add)
    return added


def test_get_controls_and_retries(gm, desk, app, lines):
    app.page.text("正文", (1220, 100, 1500, 130))
    assert names(gm._get_controls(app.hwnd)) == ["Page-Frame", "正文"]
    assert gm._get_controls(0x7777) == [] and gm._get_controls(None) == []
    desk.faults.inject("uia.FindAll", times=2)
    start = desk.time()
    assert names(gm._get_controls_safe(app.hwnd)) == ["Page-Frame", "正文"]
    assert desk.time() - start == pytest.approx(0.7)
    assert [l.split(":")[0] for l in lines()] == ["[Select] FindAll 失败 retry=1/3", "[Select] FindAll 失败 retry=2/3"]


def test_get_controls_safe_gives_up(gm, desk, app, lines):
    desk.faults.inject("uia.FindAll")
    start = desk.time()
    assert gm._get_controls_safe(app.hwnd) == []
    assert desk.time() - start == pytest.approx(1.05)
    out = lines()
    assert len(out) == 4 and out[2].startswith("[Select] FindAll 失败 retry=3/3: ")
    assert out[3].startswith("[Select] FindAll 最终失败: ") and "injected failure" in out[3]
    assert gm._get_controls_safe(app.hwnd, retries=0) == [] and lines() == []
    assert gm._get_controls_safe(0x7777) == [] and lines() == []


@pytest.mark.parametrize("size, valid", [((200, 200), True), ((199, 300), False), ((300, 199), False)])
def test_window_valid_sizes(gm, desk, size, valid):
    w = desk.window("Chrome_WidgetWin_0", "x", (10, 10, 10 + size[0], 10 + size[1]))
    assert gm._window_valid(w.hwnd) is valid
    assert gm._window_valid(0) is False and gm._window_valid(None) is False


def test_state_signature_skips_unreadable_controls(gm, desk, app):
    app.page.text("一二三四五六七八九十一二三四五六七八九十更多", (1220, 100, 1500, 130))
    bad = app.page.text("坏", (1220, 140, 1500, 170))
    desk.faults.inject("uia.BoundingRectangle", when=lambda e: e is bad)
    assert gm._collect_state_signature(app.hwnd) == (
        "Page-Frame|1200,72,1620,1000" "一二三四五六七八九十一二三四五六七八九十|1220,100,1500,130")
    assert gm._collect_state_signature(0x7777) == ""


def test_waits_on_a_page_filling_in(gm, desk, app, lines):
    fill_in_over_time(desk, app, count=6)
    start = desk.time()
    assert gm._wait_controls_ready(app.hwnd, timeout=20.0, min_controls=6) is True
    assert 2.5 <= desk.time() - start < 3.0  # five texts and the document
    assert gm._wait_window_ready(app.hwnd) is True
    out = lines()
    assert out[0] == "[GoodsMemoV2] 等待控件就绪, min_controls=6, timeout=20.0s"
    assert "[GoodsMemoV2] 控件已就绪, count=6" in out
    assert out[-1] == "[GoodsMemoV2] 窗口已稳定"


def test_settle_wait_times_out_on_a_page_that_keeps_changing(gm, desk, app, lines):
    fill_in_over_time(desk, app, count=1000, every=0.2)
    assert gm._wait_window_ready(app.hwnd, timeout=5.0) is False
    assert lines()[-1] == "[GoodsMemoV2] 等待窗口稳定超时"
    assert gm._wait_window_ready(app.hwnd, timeout=0) is False
    assert lines() == ["[GoodsMemoV2] 等待窗口稳定, timeout=0.0s", "[GoodsMemoV2] 等待窗口稳定超时"]


def test_ranking_example(gm, desk, app):
    app.page.button("下载保存全部", (1220, 100, 1400, 140))
    app.page.text("下载", (1220, 150, 1300, 170))
    app.page.button("下载保存", (1220, 180, 1400, 220))
    app.page.image((1220, 230, 1300, 300), name="下 载")
    app.page.add(sim.Element("HyperlinkControl", "下载", rect=(1220, 310, 1300, 330)))
    found = gm._find_clickable_controls(app.hwnd, ["下载"])
    assert [(c.Name, c.ControlTypeName) for c in found] == [
        ("下载", "TextControl"), ("下 载", "ImageControl"), ("下载", "HyperlinkControl"),
        ("下载保存", "ButtonControl"), ("下载保存全部", "ButtonControl")]


def test_containment_is_measured_against_the_last_contained_candidate(gm, desk, app):
    long = app.page.text("下载保存到本地相册", (1220, 100, 1500, 120))
    short = app.page.text("下载保存到本地相册啦啦", (1220, 130, 1500, 150))  # larger gap to both
    found = gm._find_clickable_controls(app.hwnd, ["下载", "保存到本地相册"])
    assert [c.Name for c in found] == [long.name, short.name]
    assert gm._find_clickable_controls(app.hwnd, ["下载保存到本地相册的图片"]) == []
    assert gm._find_clickable_controls(app.hwnd, [" ", "\t"]) == []


def test_click_falls_back_to_double_click(gm, desk, app):
    clicked = []
    button = app.page.button("确认下载", (1220, 900, 1400, 940), on_click=lambda e: clicked.append(e.kind))
    for i in range(5):
        app.page.text(f"t{i}", (1220, 100 + 30 * i, 1300, 120 + 30 * i))
    desk.faults.inject("uia.Click", when=lambda e: e is button)
    start = desk.time()
    assert gm._click_named_control(app.hwnd, ["确认下载", "确定下载"], wait_after=0.8) is True
    assert "click" in clicked and desk.log.of("double_click")
    assert desk.time() - start >= 0.8


def test_without_invoke_focus_and_enter(gm, desk, app):
    keys = []
    button = app.page.button("确定下载", (1220, 900, 1400, 940), on_key=lambda e: keys.append(e.combo))
    for i in range(5):
        app.page.text(f"t{i}", (1220, 100 + 30 * i, 1300, 120 + 30 * i))
    for op in ("Click", "DoubleClick", "Invoke"):
        desk.faults.inject(f"uia.{op}", when=lambda e: e is button)
    assert gm._click_named_control(app.hwnd, ["确认下载", "确定下载"]) is True
    assert keys == ["Enter"]


def test_nothing_to_click_dumps_similar_names(gm, desk, app, lines):
    for i, name in enumerate(["下载", "保存 图片", "全部", "首页", "下载"]):
        app.page.text(name, (1220, 100 + 30 * i, 1300, 120 + 30 * i))
    start = desk.time()
    assert gm._click_named_control(app.hwnd, ["下载保存全部"], timeout=5.0) is False
    assert desk.time() - start < 5.0 + 5.0 + 1.0
    out = lines()
    assert "[GoodsMemoV2] 等待窗口稳定, timeout=5.0s" in out
    assert "[GoodsMemoV2] 未找到控件: ['下载保存全部']" in out
    assert out[-2:] == ["[GoodsMemoV2] 相近控件名: ['下载', '全部']",
                        "[GoodsMemoV2] 相近控件名: ['下载', '保存 图片', '全部']"]
    assert not any("控件点击失败" in line for line in out)


def test_dump_limit_takes_at_least_one_name(gm, desk, app, lines):
    app.page.text("下载", (1220, 100, 1300, 120))
    app.page.text("下载 ", (1220, 130, 1300, 150))
    gm._dump_similar_control_names(app.hwnd, ["下载"], limit=0)
    assert lines() == ["[GoodsMemoV2] 相近控件名: ['下载']"]


def test_count_wait_edges(gm, desk, app, lines):
    empty = desk.window("Chrome_WidgetWin_0", "空", (0, 0, 300, 300))
    assert gm._wait_controls_ready(empty.hwnd, timeout=5, min_controls=0) is True
    lines()
    fill_in_over_time(desk, app, count=3, every=0.2)
    assert gm._wait_controls_ready(app.hwnd, timeout=2, min_controls=10) is False
    progress = [l for l in lines() if "等待控件中" in l]
    # A line whenever the count changes, else at most one a second.
    assert progress[:4] == ["[GoodsMemoV2] 等待控件中... count=1/10", "[GoodsMemoV2] 等待控件中... count=2/10",
                            "[GoodsMemoV2] 等待控件中... count=3/10", "[GoodsMemoV2] 等待控件中... count=4/10"]
    assert len(progress) <= 6
    assert gm._wait_controls_ready(None, timeout=1) is False



# Every wait of the module with a time-out, on a window that never gets
# what the wait looks for (a page that keeps changing, no dialog, no zip).
TIMED_WAITS = {
    "search": lambda gm, app, home, t: gm._search_miniapp_hwnd(timeout=t) and None,
    "controls-ready": lambda gm, app, home, t: gm._wait_controls_ready(app.hwnd, timeout=t, min_controls=99),
    "window-ready": lambda gm, app, home, t: gm._wait_window_ready(app.hwnd, timeout=t),
    "target-control": lambda gm, app, home, t: gm._wait_target_control(app.hwnd, ["无此控件"], timeout=t),
    "content-load": lambda gm, app, home, t: gm._wait_for_content_load(app.hwnd, timeout=t),
    "restart-prompt": lambda gm, app, home, t: gm._handle_restart_update_dialog(app.hwnd, timeout=t),
    "post-confirm": lambda gm, app, home, t: gm._wait_post_confirm_download_state(app.hwnd, timeout=t),
    "save-dialog": lambda gm, app, home, t: gm._wait_save_file_dialog(timeout=t),
    "zip-ready": lambda gm, app, home, t: gm._wait_zip_file_ready(f"{home}/none.zip", timeout=t),
    "close": lambda gm, app, home, t: gm._close_miniapp_window(app.hwnd, timeout=t),
}


@pytest.mark.parametrize("wait", TIMED_WAITS.values(), ids=TIMED_WAITS.keys())
def test_a_nan_time_out_is_spent_at_once_as_zero_is(gm, hang_guard, app, home, wait):
    fill_in_over_time(hang_guard, app, 10_000, every=0.1)
    start = hang_guard.clock.elapsed
    at_zero = wait(gm, app, home, 0.0)
    zero_took = hang_guard.clock.elapsed - start
    assert wait(gm, app, home, math.nan) == at_zero
    assert hang_guard.clock.elapsed - start == pytest.approx(2 * zero_took)
