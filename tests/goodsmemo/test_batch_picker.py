"""The select page's batch picker piece by piece: footer counts, checkbox
clicks, the back control, the scroll target, wheel messages, the scroll
step, the stagnation rule and one batch."""

import pytest

from kestrix import sim, uia
from kestrix.sim import scenes

WATCHDOG = 600.0


def page_with(desk, *names_and_rects):
    app = scenes.miniapp_window(desk, rect=(100, 0, 800, 1040))
    for control_type, name, rect in names_and_rects:
        app.page.add(sim.Element(control_type, name, rect=rect))
    return app


@pytest.mark.parametrize("names, counts", [
    (["图片12张", "视频3"], (12, 3)),
    (["  图片3  "], (3, 0)),
    (["已选 图片3"], (0, 0)),
    (["图片5 视频3"], (5, 0)),
    (["图片2", "图片7", "视频1", "视频4"], (7, 4)),
    (["图片", "视频x", ""], (0, 0)),
])
def test_footer_counts(gm, desk, names, counts):
    app = page_with(desk, *[("TextControl", n, (120, 900 + i, 180, 920 + i)) for i, n in enumerate(names)])
    assert gm._parse_selection_count_from_ui(app.hwnd) == counts
    assert gm._parse_selection_count_from_ui(app.hwnd, []) == (0, 0)
    assert gm._batch_photo_count(app.hwnd, counts[0] + 1) == 0


def test_click_points(gm, desk):
    app = page_with(desk, ("ImageControl", "t", (100, 500, 220, 620)), ("ImageControl", "c", (0, 0, 101, 51)),
                    ("ImageControl", "n", (-11, 10, 0, 20)))
    thumb, centre, negative = (uia.ControlFromHandle(app.hwnd).ImageControl(Name=n) for n in "tcn")
    assert gm._photo_checkbox_click_pos(thumb) == (62, 514)
    assert gm._photo_image_center_click_pos(centre) == (50, 25)
    assert gm._photo_image_center_click_pos(negative) == (-6, 15)
    assert gm._photo_checkbox_click_pos(negative) == (-49, 24)


@pytest.mark.parametrize("rect, orphan, point", [
    ((100, 500, 220, 620), False, (62, 514)),
    ((10, 200, 30, 222), True, (20, 214)),
    ((10, 200, 31, 222), True, (20, 214)),
])
def test_the_checkbox_click_lands_level_with_the_top(gm, desk, lines, rect, orphan, point):
    app = page_with(desk, ("ImageControl", "x", rect))
    assert gm._click_checkbox_fast(uia.ControlFromHandle(app.hwnd).ImageControl(Name="x"), orphan) is True
    assert desk.GetCursorPos() == point
    assert [e.kind for e in desk.log.events if e.kind in ("down", "up")] == ["down", "up"]
    assert f"[Select] 点击勾选 pos=({point[0]},{point[1]}) orphan={orphan}" in lines()


def test_a_control_that_cannot_be_read_is_not_clicked(gm, desk, lines):
    app = page_with(desk, ("ImageControl", "x", (100, 500, 220, 620)))
    ctrl = uia.ControlFromHandle(app.hwnd).ImageControl(Name="x")
    ctrl.Exists(0)
    before = desk.GetCursorPos()
    desk.faults.inject("uia.BoundingRectangle")
    assert gm._click_checkbox_fast(ctrl) is False and gm._click_checkbox_fast(ctrl, True) is False
    assert desk.GetCursorPos() == before and not [l for l in lines() if "点击勾选" in l]


@pytest.mark.parametrize("images, clicked", [
    ([("a", (10, 300, 30, 320)), ("b", (12, 50, 32, 70))], "a"),        # left decides first
    ([("a", (10, 300, 30, 320)), ("b", (10, 50, 30, 70))], "b"),        # then top
    ([("a", (5, 5, 46, 45)), ("b", (50, 50, 64, 70)), ("c", (60, 60, 100, 100))], "c"),  # 41 wide, 14 wide
])
def test_the_back_control_is_the_leftmost_small_image(gm, desk, images, clicked):
    hits = []
    app = scenes.miniapp_window(desk, rect=(0, 0, 700, 1040))
    for name, rect in images:
        app.page.add(sim.Element("ImageControl", name, rect=rect, on_click=lambda e, n=name: hits.append(n)))
    assert gm._click_select_page_back(app.hwnd) is True
    assert hits == [clicked]


def test_no_back_control(gm, desk):
    app = page_with(desk, ("TextControl", "x", (10, 10, 30, 30)), ("ImageControl", "big", (10, 100, 200, 200)))
    assert gm._click_select_page_back(app.hwnd) is False


@pytest.mark.parametrize("rect, found", [
    ((120, 60, 320, 310), True),      # 200 x 250, 20 px below the window's top + 50
    ((120, 60, 319, 310), False),     # 199 wide
    ((120, 60, 320, 309), False),     # 249 tall
    ((120, 50, 320, 400), True),      # top exactly 30 above the content top
    ((120, 49, 320, 400), False),
    ((120, 500, 320, 990), True),     # bottom exactly 30 below the content bottom
    ((120, 500, 320, 991), False),
])
def test_the_scroll_target_without_a_page_frame(gm, desk, rect, found):
    app = scenes.miniapp_window(desk, rect=(100, 0, 800, 1040), document_name="other")
    pane = sim.Element("PaneControl", "list", rect=rect)
    app.page.add(pane)
    target = gm._find_select_page_scroll_target(app.hwnd)
    assert (target is not None and target.Name == "list") is found


def test_the_page_frame_is_the_scroll_target(gm, desk):
    app = scenes.miniapp_window(desk, rect=(100, 0, 800, 1040))
    assert gm._find_select_page_scroll_target(app.hwnd).Name == "Page-Frame"


@pytest.mark.parametrize("point, delta", [((-5, 300), -120), ((400, -700), 120), ((1500.9, 20.2), -120)])
def test_wheel_messages_carry_screen_coordinates(gm, desk, point, delta):
    app = scenes.miniapp_window(desk, rect=(100, -1080, 800, -40))
    assert gm._send_wm_mousewheel(app.hwnd, *point, delta) is True
    sent = desk.log.messages(sim.WM_MOUSEWHEEL)[-1]
    x, y = (int(v) for v in point)
    assert sent.lparam == sim.constants.makelong(x & 0xFFFF, y & 0xFFFF)
    assert sent.wparam == sim.constants.makelong(0, delta)
    assert gm._send_wm_mousewheel(0, *point) is False and gm._send_wm_mousewheel(None, *point) is False


@pytest.mark.parametrize("render", [True, False])
def test_a_failing_wheel_falls_back_to_messages_that_move_a_window_far_from_the_origin(gm, render):
    desk = sim.Desktop([sim.Monitor((0, 0, 1920, 1080), primary=True), sim.Monitor((0, -1080, 1920, 0))])
    with sim.installed(desk):
        page = scenes.batch_select_page(desk, ["photo"] * 30, rect=(2000 - 700, -1080, 2000, -40), render=render)
        page.enter_multi()
        desk.faults.inject("uia.WheelDown")
        assert gm._scroll_select_page_step(page.window.hwnd) is True
        assert page.page.offset == gm.SELECT_SCROLL_WHEEL_TIMES * scenes.WHEEL_STEP_PX


def test_the_scroll_step_reports_a_list_that_did_not_move(gm, desk):
    page = scenes.batch_select_page(desk, ["photo"] * 3)
    page.enter_multi()
    assert gm._scroll_select_page_step(page.window.hwnd, "down") is False
    assert gm._scroll_select_page_step(page.window.hwnd, "Down") is False


@pytest.mark.parametrize("before, after, moved, stagnant", [
    ((0, 0, 0), (0, 0, 0), False, True), ((0, 0, 0), (0, 0, 0), True, False),
    ((0, 0, 0), (900, 3, 100), True, False), ((900, 3, 100), (900, 3, 100), True, True),
    ((900, 3, 100), (800, 3, 0), True, False), ((900, 3, 100), (800, 3, 0), False, True),
])
def test_the_stagnation_rule(gm, before, after, moved, stagnant):
    assert gm._scroll_list_stagnant(before, after, moved) is stagnant
    text = {(0, 0, 0): ""}
    sig = lambda p: text.get(p, "b=%d|n=%d|t=%d|footer=0+0" % p)  # noqa: E731
    assert gm._scroll_no_move_streak(sig(before), sig(after), moved) is stagnant


def test_a_scroll_pattern_that_refuses(gm, desk):
    app = scenes.miniapp_window(desk)
    steps = []

    def refuse(event):
        steps.append(event.vertical)
        return False if len(steps) == 2 else None

    app.page.document.on("on_scroll", refuse)
    target = uia.ControlFromHandle(app.hwnd).DocumentControl(Name="Page-Frame")
    assert gm._scroll_via_scroll_pattern(target, "Down", 3) is False
    assert steps == [uia.ScrollAmount.SmallDecrement] * 3


# ---- one batch ------------------------------------------------------------------------

def select(desk, kinds, ticked=(), **options):
    page = scenes.batch_select_page(desk, kinds, **options)
    page.enter_multi()
    page.tick(*ticked)
    return page


def test_a_full_batch_takes_no_click(gm, desk):
    page = select(desk, ["photo"] * 6)
    assert gm._accumulate_selection_for_batch(page.window.hwnd, 0) == (0, False)
    assert page.toggled == []


def test_ticked_photos_and_boxes_are_neither_counted_nor_clicked(gm, desk):
    page = select(desk, ["photo", "hidden", "photo", "hidden", "video", "photo"], ticked=(0, 1))
    ticked, ended = gm._accumulate_selection_for_batch(page.window.hwnd, 20, "b1")
    assert (ticked, ended) == (3, True)
    assert sorted(page.toggled) == [2, 3, 5] and page.ticked == [0, 1, 2, 3, 5]


def test_a_tree_that_stays_empty_ends_the_batch(gm, desk):
    page = select(desk, ["photo"] * 6)
    desk.clock.after(WATCHDOG, lambda: (_ for _ in ()).throw(RuntimeError("the batch never ended")))
    desk.faults.inject("uia.FindAll")
    start = desk.clock.elapsed
    assert gm._accumulate_selection_for_batch(page.window.hwnd) == (0, True)
    assert desk.clock.elapsed - start < 60


def test_to_the_bottom_and_back_to_the_top(gm, desk):
    page = select(desk, ["photo"] * 30)
    assert gm._scroll_select_page_to_bottom(page.window.hwnd) is True
    assert page.page.offset == page.page.max_offset()
    gm._scroll_select_page_to_top(page.window.hwnd)
    assert page.page.offset == 0


def test_the_probe_measures_the_visible_photos(gm, desk):
    page = select(desk, ["photo", "video", "photo", "photo"])
    hwnd = page.window.hwnd
    thumbs = [page.items[i]["thumb"].rect for i in (0, 2, 3)]
    assert gm._select_scroll_probe(hwnd) == (max(r[3] for r in thumbs), 3, min(r[1] for r in thumbs))
    assert gm._select_page_media_max_bottom(hwnd) == max(r[3] for r in thumbs)
    assert gm._select_page_list_fingerprint(hwnd) == "b=%d|n=3|t=%d|footer=0+0" % (
        max(r[3] for r in thumbs), min(r[1] for r in thumbs))
    assert gm._media_scroll_signature(hwnd) == gm._select_page_list_fingerprint(hwnd)


def test_without_the_header_there_is_nothing_to_measure(gm, desk):
    app = page_with(desk, ("ImageControl", "", (200, 200, 300, 300)))
    assert gm._select_scroll_probe(app.hwnd) == (0, 0, 0)
    assert gm._select_list_at_bottom(app.hwnd) is False
    assert gm._select_page_list_fingerprint(app.hwnd) == "b=0|n=0|t=0|footer=0+0"


@pytest.mark.parametrize("gap, at_bottom", [(28, True), (29, False)])
def test_the_list_is_at_its_bottom_when_the_lowest_photo_nears_the_footer(gm, desk, gap, at_bottom):
    page = select(desk, ["photo"] * 3)
    hwnd = page.window.hwnd
    footer_top = gm._get_select_content_y_bounds(hwnd)[1]
    page.items[0]["group"].move(0, footer_top - gap - page.items[0]["thumb"].rect[3])
    assert gm._select_list_at_bottom(hwnd) is at_bottom
