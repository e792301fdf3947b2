"""The note page: settling, content order, the restart prompt and the
window close."""

import pytest

from kestrix import sim
from kestrix.sim import scenes

NOTE = [("text", "春季新款"), ("image",), ("text", "  面料说明 "), ("video",), ("image",), ("text", "2024")]


def test_a_page_loading_over_two_seconds_counts_as_settled_after_three_equal_reads(gm, desk):
    scene = scenes.note_window(desk, NOTE, load_seconds=2.0)
    start = desk.clock.elapsed
    assert gm._wait_for_content_load(scene.window.hwnd, timeout=30.0, stable_checks=2) is True
    # the last controls arrive at 2 s; two more equal reads 0.5 s apart, then 3 s
    assert 2.0 + 1.0 + 3.0 <= desk.clock.elapsed - start <= 2.0 + 1.5 + 3.0 + 0.5


def test_a_page_that_never_settles_times_out(gm, desk):
    scene = scenes.note_window(desk, NOTE)
    spinner = scene.page.add(sim.Element("TextControl", "加载中", rect=(1220, 900, 1300, 920)), scrolls=False)
    desk.clock.every(0.3, lambda: spinner.move(1, 0))
    start = desk.clock.elapsed
    assert gm._wait_for_content_load(scene.window.hwnd, 5.0, 2) is False
    assert 5.0 <= desk.clock.elapsed - start < 6.0


@pytest.mark.parametrize("timeout, stable_checks, expected", [(0, 2, False), (-1, 2, False), (30.0, 0, True)])
def test_wait_edges(gm, desk, timeout, stable_checks, expected):
    scene = scenes.note_window(desk, NOTE, load_seconds=0.0)
    assert gm._wait_for_content_load(scene.window.hwnd, timeout, stable_checks) is expected


def test_the_page_order_keeps_the_note_body_in_order(gm, desk):
    scene = scenes.note_window(desk, NOTE, author="小王", time_text="今天 09:30", load_seconds=0.0)
    desk.clock.advance(1.0)
    assert gm._collect_kept_controls_order(scene.window.hwnd) == [
        ("text", "春季新款"), ("image", None), ("text", "面料说明"), ("video", None), ("image", None),
        ("text", "2024"),
    ]
    assert "小王" in gm._DYNAMIC_UNWANTED_TEXT_KEYS


@pytest.mark.parametrize("paragraph, kept", [
    ("128", False), ("2024", True), ("价格 09:00 起", False), ("价格 09：00 起", True), ("···", False),
    ("OK", True), ("商品笔记", False), ("下 载", False), ("小王", False),
])
def test_page_chrome_and_times_are_dropped(gm, desk, paragraph, kept):
    scene = scenes.note_window(desk, [("text", "正文"), ("text", paragraph)], author="小王", load_seconds=0.0)
    desk.clock.advance(1.0)
    gm._collect_kept_controls_order(scene.window.hwnd)  # learns the author
    order = gm._collect_kept_controls_order(scene.window.hwnd)
    assert (("text", paragraph.strip()) in order) is kept


def test_without_a_group_there_is_no_note_body(gm, desk):
    app = scenes.miniapp_window(desk)
    app.page.text("正文", (1220, 100, 1500, 140))
    assert gm._collect_kept_controls_order(app.hwnd) == []


def test_the_entry_forgets_the_authors_of_earlier_notes(gm, desk):
    scenes.main_window(desk)
    first = scenes.note_window(desk, [("text", "正文")], author="小王", load_seconds=0.0)
    desk.clock.advance(1.0)
    gm._collect_kept_controls_order(first.window.hwnd)
    desk.destroy(first.window)
    scenes.note_window(desk, [("text", "小王"), ("text", "正文"), ("image",)], author="小李",
                       after_confirm=scenes.save_as_after(scenes.zip_bytes({"1.jpg": b"x"})))
    record = gm.process_goodsmemo_miniapp()
    assert record["texts"] == ["小王", "正文"]
    assert gm._DYNAMIC_UNWANTED_TEXT_KEYS == {"小李"}


@pytest.mark.parametrize("how, clicked", [("direct", True), ("group", True), (None, False)])
def test_the_restart_prompt_is_cleared(gm, desk, how, clicked):
    scene = scenes.note_window(desk, NOTE, restart_prompt=how)
    start = desk.clock.elapsed
    assert gm._handle_restart_update_dialog(scene.window.hwnd) is clicked
    assert ("确定" in scene.clicks) is clicked
    assert scene.page.document.find(scenes.note_page.RESTART_TEXT) is None
    if not clicked:
        assert 2.5 <= desk.clock.elapsed - start < 2.8


def test_a_prompt_without_any_confirm_button_times_out(gm, desk):
    scene = scenes.note_window(desk, NOTE)
    scene.page.add(sim.Element("TextControl", scenes.note_page.RESTART_TEXT, rect=(1230, 300, 1590, 340)),
                   scrolls=False)
    assert gm._handle_restart_update_dialog(scene.window.hwnd, timeout=1.0) is False


def test_the_close_posts_one_wm_close_and_ends_no_process(gm, desk):
    scene = scenes.note_window(desk, NOTE)
    gm._close_miniapp_window(scene.window.hwnd)
    assert scene.window.destroyed
    assert [e.target for e in desk.log.messages(sim.WM_CLOSE)] == [scene.window]
    assert all(p.alive for p in desk.processes.values())


def test_a_window_that_refuses_to_close_is_left_after_the_time_out(gm, desk):
    scene = scenes.note_window(desk, NOTE)
    scene.window.on_close = lambda _w: False
    start = desk.clock.elapsed
    gm._close_miniapp_window(scene.window.hwnd, timeout=3.0)
    assert not scene.window.destroyed and 3.0 <= desk.clock.elapsed - start < 3.2
    assert len(desk.log.messages(sim.WM_CLOSE)) == 1


def test_the_close_leaves_any_window_that_is_no_note(gm, desk):
    main = scenes.main_window(desk)
    gm._close_miniapp_window(main.hwnd)
    assert not main.destroyed and desk.log.messages(sim.WM_CLOSE) == []


def test_scrolling_a_long_note_to_its_end(gm, desk):
    scene = scenes.note_window(desk, [("image",)] * 12, load_seconds=0.0)
    desk.clock.advance(1.0)
    gm._scroll_to_bottom(scene.window.hwnd)
    assert scene.page.offset == scene.page.max_offset() > 0
    assert desk.log.combos().count("PageDown") >= 1


def test_scrolling_a_page_that_never_changes_stops_after_three_equal_reads(gm, desk, lines):
    scene = scenes.note_window(desk, [("text", "短")], load_seconds=0.0)
    desk.clock.advance(1.0)
    gm._scroll_to_bottom(scene.window.hwnd, max_rounds=30)
    out = lines()
    assert out.count("[GoodsMemoV2] 已滚动到底部（页面状态连续无变化）") == 1
    assert desk.log.combos().count("PageDown") == 3


def test_the_control_dump_lists_what_the_page_order_keeps(gm, desk, lines):
    scene = scenes.note_window(desk, NOTE, author="小王", load_seconds=0.0)
    desk.clock.advance(1.0)
    gm._debug_dump_all_controls(scene.window.hwnd)
    out = lines()
    kept = [l for l in out if l.startswith("  [KEEP]")]
    assert [l.split("Type=")[1].split()[0] for l in kept] == ["Text", "Image", "Text", "Image", "Button", "Image",
                                                               "Text"]
    assert any(l.startswith("  [STOP] [") and l.endswith("] 检测到页脚，停止扫描") for l in out)
    assert "Name='春季新款" + " " * 26 + "' Rect=(" in kept[0]
