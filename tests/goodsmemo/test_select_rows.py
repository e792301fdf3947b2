"""Thumbnails, ticks and photo rows of the select page, and its snapshot."""
import pytest

from kestrix import sim, uia
from kestrix.sim import scenes

from goodsmemo_support import EXAMPLE_WINDOW as WIN, window_with as controls_of

BOUNDS = (100, 900, 8)


def E(kind, rect, name=""):
    return sim.Element(kind, name, rect=rect)


@pytest.mark.parametrize("kind, name, rect, bounds, verdict", [
    ("TextControl", "", (10, 100, 110, 200), BOUNDS, (False, "非Image")),
    ("ImageControl", " 说明图 ", (10, 100, 110, 200), BOUNDS, (False, "跳过名=说明图")),
    ("ImageControl", "要获取缺失" + "的" * 25, (10, 100, 110, 200), BOUNDS, (False, "跳过名=要获取缺失" + "的" * 15)),
    ("ImageControl", "", (110, 100, 10, 200), BOUNDS, (False, "零尺寸")),
    ("ImageControl", "", (10, 100, 69, 300), BOUNDS, (False, "过小59x200")),
    ("ImageControl", "", (10, 100, 331, 200), BOUNDS, (False, "过大非缩略图321x100")),
    ("ImageControl", "", (10, 100, 70, 160), BOUNDS, (False, "面积小3600")),
    ("ImageControl", "", (10, 100, 70, 181), BOUNDS, (False, "面积小4860")),
    ("ImageControl", "", (10, 100, 70, 182), BOUNDS, (True, "命中图片缩略图")),
    ("ImageControl", "", (10, 100, 330, 420), BOUNDS, (True, "命中图片缩略图")),
    ("ImageControl", "", (10, 100, 110, 200), None, (False, "未计算列表Y范围")),
    ("ImageControl", "", (10, 100, 60, 150), None, (False, "过小50x50")),
    ("ImageControl", "", (10, 99, 110, 199), BOUNDS, (False, "顶部被遮挡top=99<100")),
    ("ImageControl", "", (10, 900, 110, 1000), BOUNDS, (False, "整行在底栏下top=900>=900")),
    ("ImageControl", "", (10, 886, 110, 986), BOUNDS, (False, "勾选行被底栏遮挡click_y=900>=900")),
    ("ImageControl", "", (10, 885, 110, 985), BOUNDS, (True, "命中图片缩略图")),
    ("ImageControl", "", (7, 100, 107, 200), BOUNDS, (False, "偏左非素材列left=7<8")),
])
def test_media_test(gm, desk, kind, name, rect, bounds, verdict):
    _, (ctrl,) = controls_of(desk, E(kind, rect, name))
    assert gm._is_media_thumbnail_image(ctrl, WIN, [], bounds, quiet=True) == verdict


def test_media_test_bad_bounds_and_its_line(gm, desk, lines):
    _, (ctrl,) = controls_of(desk, E("ImageControl", (10, 120, 110, 220)))
    ok, reason = gm._is_media_thumbnail_image(ctrl, WIN, [], (100, 900), quiet=True)
    assert not ok and reason.startswith("异常")
    gm._is_media_thumbnail_image(ctrl, WIN, [], BOUNDS)
    assert lines() == ["[Select] 检查图片 top=120 bottom=220 content_top=100 差值=20"]


@pytest.mark.parametrize("label, rect, video", [
    ("视频 12秒", (200, 290, 280, 310), True),      # top exactly 90 below the image's bottom
    ("视频 12秒", (200, 291, 280, 311), False),
    ("视频", (40, 100, 80, 120), True),             # ends exactly 60 left of the image
    ("视频", (39, 100, 79, 120), False),
    ("含视频3段", (120, 205, 200, 225), True),
    ("含视频１段", (120, 205, 200, 225), True),
    ("短视频合集", (120, 205, 200, 225), False),
])
def test_video_label(gm, desk, label, rect, video):
    _, (image, text) = controls_of(desk, E("ImageControl", (140, 100, 240, 200)), E("TextControl", rect, label))
    assert gm._is_video_thumbnail_nearby(image, [image, text]) is video
    assert gm._is_photo_thumbnail_image(image, WIN, [image, text], BOUNDS, True) == (
        (False, "视频缩略图跳过") if video else (True, "命中图片缩略图"))
    assert gm._is_video_thumbnail_nearby(image, None) is False


@pytest.mark.parametrize("left, right, column", [(59, 100, 1), (60, 100, 2), (-3, 2, -1)])
def test_stable_feature(gm, desk, left, right, column):
    _, (ctrl,) = controls_of(desk, E("ImageControl", (left, 10, right, 70)))
    assert gm._stable_image_feature(ctrl) == (max(0, right - left), 60, column)


@pytest.mark.parametrize("it, ib, top, bottom, aligned", [
    (100, 220, 106, 122, True), (100, 220, 124, 144, True), (100, 220, 125, 145, False),
    (100, 220, 150, 170, False), (100, 120, 123, 143, False), (100, 120, 112, 132, True),
])
def test_tick_alignment(gm, it, ib, top, bottom, aligned):
    assert gm._checkmark_aligns_with_image(it, ib, top, bottom) is aligned


@pytest.mark.parametrize("kind, size, tick, marker", [
    ("TextControl", (22, 22), True, True), ("TextControl", (23, 22), False, True),
    ("TextControl", (12, 12), True, False), ("TextControl", (11, 20), False, False),
    ("GroupControl", (20, 20), False, True), ("GroupControl", (51, 20), False, False),
    ("ImageControl", (20, 20), False, False),
])
def test_tick_and_marker_sizes(gm, desk, kind, size, tick, marker):
    _, (ctrl,) = controls_of(desk, E(kind, (10, 10, 10 + size[0], 10 + size[1])))
    assert gm._is_selected_checkmark_text(ctrl) is tick
    assert (gm._prefilter_checkbox_markers([ctrl]) == [ctrl]) is marker


@pytest.mark.parametrize("tick_left, selected", [(110, True), (111, False), (0, True), (-1, False)])
def test_tick_strip_left_of_the_photo(gm, desk, tick_left, selected):
    _, (photo, tick) = controls_of(desk, E("ImageControl", (150, 100, 250, 220)),
                                   E("TextControl", (tick_left, 105, tick_left + 20, 125)))
    assert gm._is_photo_checkbox_selected_ui(photo, [photo, tick]) is selected
    assert gm._is_photo_selected_fast(photo, [tick]) is selected


@pytest.fixture
def screen(desk):
    """A select page in multi-select: a ticked photo, a photo, a video, a row
    whose thumbnail is not exposed, two photos, and one covered by the
    footer; plus a loose box outside the media column."""
    app = scenes.miniapp_window(desk, rect=(1200, 40, 1620, 1000))
    sp = scenes.select_page(desk, app, ["ticked", "photo", "video", "hidden", "photo", "ticked", "photo"],
                            orphans=[(1201, 500)])
    sp.enter_multi()
    return app, sp


def test_collection_and_rows(gm, desk, screen):
    app, sp = screen
    photos = gm._collect_select_page_media_images(app.hwnd)
    assert [gm._control_rect_key(c)[1] for c in photos] == [142, 272, 662, 792]
    rows = gm._enumerate_photo_rows(app.hwnd)
    assert [(r["rect"][1], r["ui_selected"], r.get("is_orphan_checkbox", False)) for r in rows] == [
        (142, True, False), (272, False, False), (662, False, False), (792, True, False), (537, False, True)]
    assert [gm._row_already_selected(r) for r in rows] == [True, False, False, True, False]
    assert gm._row_already_selected({}) is False
    markers = gm._prefilter_checkbox_markers(gm._get_controls(app.hwnd))
    orphan = rows[-1]["image"]
    assert gm._is_photo_selected_fast(orphan, markers) is False
    assert gm._control_rect_key(orphan) == sp.rows[3]["box"].rect  # the hidden row's box


def test_an_orphan_box_reads_its_tick_level_with_it(gm, desk, screen):
    # The batch loop re-reads an orphan row's box before clicking it: a tick
    # level with the box means ticked, wherever it lies across.
    app, sp = screen
    from kestrix.sim.scenes.select_page import _set_tick

    _set_tick(sp.rows[3], True)
    controls = gm._get_controls(app.hwnd)
    orphan = [r for r in gm._enumerate_photo_rows(app.hwnd, controls) if r.get("is_orphan_checkbox")]
    assert [r["ui_selected"] for r in orphan] == [True]
    assert gm._is_photo_selected_fast(orphan[0]["image"], gm._prefilter_checkbox_markers(controls)) is True


def test_boxes_beside_exposed_thumbnails_are_no_orphans(gm, desk, screen):
    # Clicking such a box would untick the photo (or tick the video) beside it.
    app, _ = screen
    rows = gm._enumerate_photo_rows(app.hwnd)
    assert [r["rect"][1] for r in rows if r.get("is_orphan_checkbox")] == [537]


def test_no_markers_and_no_header(gm, desk, lines):
    app = scenes.miniapp_window(desk, rect=(1200, 40, 1620, 1000))
    app.page.image((1280, 200, 1380, 300))
    assert gm._collect_select_page_media_images(app.hwnd) == []
    assert gm._enumerate_photo_rows(app.hwnd) == []
    app.page.text("选择下载", (1350, 87, 1450, 117))
    rows = gm._enumerate_photo_rows(app.hwnd)
    assert [r["ui_selected"] for r in rows] == [False]
    assert "[Select] 警告：没有找到勾选标记控件" in lines()


def test_snapshot(gm, desk, screen, lines):
    app, sp = screen
    gm._debug_dump_select_page_controls(app.hwnd, "02-首张长按后")
    out = lines()
    assert out[0] == "[Select] ===== 控件快照 [02-首张长按后] ====="
    assert out[-1] == "[Select] ===== 快照结束 [02-首张长按后] ====="
    state = [line for line in out if line.startswith("[Select] hwnd=")]
    assert state == [f"[Select] hwnd={app.hwnd:#x}, 控件总数={len(gm._get_controls(app.hwnd))}, 有选择下载标题=True, "
                     "多选模式=True, 窗口Rect=(1200, 40, 1620, 1000)"]
    assert "[Select]   KEY Text Name='选择下载' Rect=(1350,87,1450,117)" in out
    assert "[Select]   skip Image Rect=(1280,402,1380,502) Size=100x100 => 视频缩略图跳过" in out
    assert "[Select]   PHOTO Image Rect=(1280,272,1380,372) Size=100x100 => 命中图片缩略图" in out
    assert "[Select]   skip Image Rect=(1500,172,1600,272) Size=100x100 => 跳过名=说明" in out
    assert "[Select]   有效尺寸 Image 扫描数=8" in out
    picks = [line for line in out if "PICK[" in line]
    assert picks[0] == "[Select]   PICK[00][已选] Rect=(1280,142,1380,242) Size=100x100 Center=(1330,192)"
    assert picks[-1] == "[Select]   PICK[04][未选] Rect=(1230,537,1250,557) Size=20x20 Center=(1240,547)"
    assert "[Select]   图片行数量=5（不含视频）" in out
    assert "[Select]   当前可见素材最底边 bottom=892" in out


def test_snapshot_of_an_empty_list_still_fronts_the_window(gm, desk, lines):
    app = scenes.miniapp_window(desk)
    other = desk.window("Notepad", "x", (0, 0, 300, 300))
    assert desk.foreground == other.hwnd
    gm._debug_dump_select_page_controls(0, "x", [])
    out = [l for l in lines() if not l.startswith(("[Select] 列表区", "[Select] 窗口范围"))]
    assert out == ["[Select] ===== 控件快照 [x] =====",
                   "[Select] hwnd=None, 控件总数=0, 有选择下载标题=False, 多选模式=False, 窗口Rect=(0, 0, 0, 0)",
                   "[Select]   有效尺寸 Image 扫描数=0", "[Select]   图片行数量=0（不含视频）",
                   "[Select] ===== 快照结束 [x] ====="]
    gm._debug_dump_select_page_controls(app.hwnd, 3, [])
    assert desk.foreground == app.hwnd


def test_snapshot_lists_fifty_rows(gm, desk, lines):
    app = scenes.miniapp_window(desk, rect=(1200, 40, 1620, 1000))
    boxes = [(1210 + (i % 5) * 40, 130 + (i // 5) * 60) for i in range(53)]
    scenes.select_page(desk, app, [], orphans=boxes)
    gm._debug_dump_select_page_controls(app.hwnd, "多")
    picks = [line for line in lines() if "PICK[" in line or "另有" in line]
    assert len(picks) == 51
    assert picks[0].startswith("[Select]   PICK[00][未选] Rect=(1210,130,1230,150)")
    assert picks[49].startswith("[Select]   PICK[49]")
    assert picks[50] == "[Select]   ... 另有 3 个素材未列出"


def test_rows_after_scrolling(gm, desk):
    # Scrolled by 100 px: the first row slides under the title (neither a
    # photo row nor an orphan), the last comes out from under the footer.
    app = scenes.miniapp_window(desk, rect=(1200, 40, 1620, 1000), content_height=2000)
    sp = scenes.select_page(desk, app, ["ticked", "photo", "video", "hidden", "photo", "ticked", "photo"])
    sp.enter_multi()
    assert sp.page.scroll_by(100) == 100
    rows = gm._enumerate_photo_rows(app.hwnd)
    assert [(r["rect"][1], r["ui_selected"], r.get("is_orphan_checkbox", False)) for r in rows] == [
        (172, False, False), (562, False, False), (692, True, False), (822, False, False), (437, False, True)]
