"""A session list as the client's pane shows it: times in every form, a
search field or the pane's name above the rows, rows cut by the view's
edges, pinned rows at the top, rows of other sizes and fonts.

Only the conversation rows that show whole make cells; what stands above
them, the rows the view cuts off their title and the last row whose
preview the bottom edge hides make none.
"""
import pytest

import kestrix.chatlens as cl
from chat_items import box
from scenes import SessionListScene, SessionRow, render
from scenes.model import SessionLook
from scenes.scoring import normalise_text, perfect_rows

ROWS = (
    SessionRow("项目群", "王芳: 今天的物流单号发群里了", "上午 9:05", unread=3, seed=1),
    SessionRow("Tom Li", "合同已经寄出", "2024/3/10", seed=2),
    SessionRow("王", "", "24/3/10", seed=3, letter="王"),
    SessionRow("采购部通知", "下周一开始执行新的报销流程", "晚上 11:20", mute=True, seed=4),
    SessionRow("陈静（财务）", "[图片]", "昨天 09:05", seed=5),
    SessionRow("Design Team", "收到", "星期三", seed=6, mark="[草稿]"),
    SessionRow("李强", "好的，周末见", "3月10日", seed=7),
)
# Rows of another client look: a smaller avatar further in, larger titles,
# the lines further apart, the badge at the right, a bell for the mute mark.
OTHER_LOOK = SessionLook(row_height=72, avatar_size=30, avatar_left=18, text_gap=10, title_font=16,
                         preview_font=13, time_font=12, lines_gap=26, badge_place="right", mute_mark="icon")


def session_cells(scene):
    """The session list's cells of the whole analysis, from its perfect rows."""
    _text, meta = cl.build_pseudo_tree(scene.image, perfect_rows(scene), mode="session", origin=scene.origin)
    return meta["items"]


def titles(items):
    return [it.extras.get("title", it.name) for it in items]


def truth_titles(scene):
    return [t.text for t in scene.truth]


@pytest.mark.parametrize("look", [SessionLook(), OTHER_LOOK], ids=["client", "other"])
@pytest.mark.parametrize("scale", [1.0, 1.5, 2.5])
def test_times_in_every_form_stay_out_of_the_titles(look, scale):
    scene = render(SessionListScene(ROWS, width=int(300 * scale), scale=scale, look=look))
    items = session_cells(scene)
    assert titles(items) == truth_titles(scene)
    assert [it.extras["time"] for it in items] == [r.time for r in ROWS]


@pytest.mark.parametrize("head, clock", [("上午", "9:05"), ("下午", "3:40"), ("凌晨", "12:36")])
def test_a_part_of_the_day_read_apart_joins_its_clock(head, clock):
    # The engine reads "上午 9:05" as two lines, a blank apart.
    boxes = [box("项目群", 60, 10, 120, 28), box(head, 262, 11, 290, 26), box(clock, 295, 11, 340, 26),
             box("你好", 60, 36, 90, 52)]
    (item,) = cl.analyze_session_list(boxes, image_size=(360, 64))
    assert (item.extras["title"], item.extras["time"]) == ("项目群", f"{head} {clock}")


@pytest.mark.parametrize("header", ["search", "title"])
@pytest.mark.parametrize("scale", [1.0, 2.0])
def test_the_search_field_and_the_panes_name_make_no_cell(header, scale):
    scene = render(SessionListScene(ROWS, width=int(300 * scale), scale=scale, header=header))
    assert any(b.text == "搜索" for b in scene.text_boxes)
    assert titles(session_cells(scene)) == truth_titles(scene)


@pytest.mark.parametrize("header", ["", "search"])
@pytest.mark.parametrize("scale", [1.0, 1.75])
def test_rows_the_view_cuts_off_their_title_make_no_cell(header, scale):
    # Scrolled so that the first row's preview tops the list (its title
    # scrolled away) and ending at the last row's time, within its title.
    def ink(scene, text):
        return next(b.rect for b in scene.text_boxes if b.text == text)

    probe = render(SessionListScene(ROWS, width=int(300 * scale), scale=scale, header=header))
    list_top = probe.truth[0].rect[1]
    scroll = ink(probe, ROWS[0].preview)[1] - list_top
    assert ink(probe, ROWS[5].title)[3] > ink(probe, ROWS[5].time)[3]
    scene = render(SessionListScene(ROWS, width=int(300 * scale), scale=scale, header=header, scroll=scroll,
                                    height=ink(probe, ROWS[5].time)[3] - scroll))
    shown = {b.text for b in scene.text_boxes}
    assert ROWS[0].preview in shown and ROWS[0].title not in shown
    assert ROWS[5].time in shown and ROWS[5].title not in shown
    assert titles(session_cells(scene)) == truth_titles(scene) == [r.title for r in ROWS[1:5]]


# (the last row's line whose glyphs end on the view's last row, the rows
# that make cells): a line as tall as its kind's lines above it shows
# whole, and a row shows whole once its preview does; a row that shows
# its title alone cannot be read whole.
LAST_LINE_ON_THE_EDGE = [(ROWS[4].title, 4), (ROWS[4].preview, 5)]


def ending_on_last_line(rows, line, width=300, scale=1.0):
    """The list of `rows` in a view whose last pixel row holds the bottom of `line`'s glyphs."""
    probe = render(SessionListScene(rows, width=width, scale=scale))
    bottom = next(b for b in probe.text_boxes if b.text == line).rect[3]
    return render(SessionListScene(rows, width=width, scale=scale, height=bottom, scroll=0))


@pytest.mark.parametrize("line, shown", LAST_LINE_ON_THE_EDGE, ids=["title", "preview"])
def test_a_last_row_whose_line_ends_on_the_views_edge(line, shown):
    scene = ending_on_last_line(ROWS[:5], line)
    assert titles(session_cells(scene)) == truth_titles(scene) == [r.title for r in ROWS[:shown]]


def test_pinned_rows_at_the_top_leave_short_titles_in_place():
    # Shaded rows at the top and in the middle: the list's own background is
    # the one most of its right edge shows, not the shade.
    rows = tuple(SessionRow(r.title, r.preview, r.time, seed=r.seed, pinned=i < 3, mark=r.mark)
                 for i, r in enumerate(ROWS))
    scene = render(SessionListScene(rows, width=460, scale=1.75, look=OTHER_LOOK))
    assert titles(session_cells(scene)) == truth_titles(scene)


def test_without_a_screenshot_every_row_stays():
    # The same lines with no pixels to tell a field or a cut title by.
    scene = render(SessionListScene(ROWS[:3], header="search"))
    boxes = cl.parse_rapidocr_result(perfect_rows(scene))
    items = cl.analyze_session_list(boxes, image_size=(scene.width, scene.height))
    assert titles(items)[0] == "搜索" and titles(items)[1:] == [r.title for r in ROWS[:3]]


def engine_rows(scene, readings):
    """The perfect rows with the engine's readings of some lines: `readings`
    maps a drawn text to (its reading, the drawn text it is read together
    with, left of it, or None)."""
    rows = perfect_rows(scene)
    by_text = {text: quad for quad, text, _score in rows}
    out = []
    for quad, text, score in rows:
        if any(text == glued for _r, glued in readings.values() if glued):
            continue
        if text not in readings:
            out.append([quad, text, score])
            continue
        reading, glued = readings[text]
        if glued:
            left = by_text[glued]
            quad = [[min(left[0][0], quad[0][0]), quad[0][1]], [max(left[1][0], quad[1][0]), quad[1][1]],
                    [max(left[2][0], quad[2][0]), quad[2][1]], [min(left[3][0], quad[3][0]), quad[3][1]]]
        out.append([quad, reading, score])
    return out


LONG_ROWS = (
    SessionRow("华远贸易2024年度供应商对接沟通群", "收到", "星期二", seed=1),
    SessionRow("吴敏", "[视频]", "昨天", unread=128, seed=2),
    SessionRow("Global Sourcing Team Weekly Sync", "好的", "2022/8/19", seed=3),
    SessionRow("产品研发组（前端+后端+测试）", "[图片]", "凌晨 5:39", seed=4),
)


@pytest.mark.parametrize("case", ["title and time as one line", "badge read with the title",
                                  "capped badge misread with the title", "dots in the date", "ellipsis read as dots"])
def test_the_engines_readings_of_a_row_keep_its_title(case):
    scene = render(SessionListScene(LONG_ROWS, width=300))
    shown = {t.text: t for t in scene.truth}
    cut_title = next(t for t in shown if t.startswith("华远"))
    cut_sync = next(t for t in shown if t.startswith("Global"))
    cut_group = next(t for t in shown if t.startswith("产品"))
    readings = {
        "title and time as one line": {"星期二": (cut_title.rstrip("…") + "：星期二", cut_title)},
        "badge read with the title": {"吴敏": ("99+吴敏", "99+")},
        "capped badge misread with the title": {"吴敏": ("1+66 吴敏", "99+")},
        "dots in the date": {"2022/8/19": ("202.2/8/ 19", None)},
        "ellipsis read as dots": {cut_sync: (cut_sync.rstrip("…") + "..", None),
                                  cut_group: (cut_group.rstrip("…") + "·", None)},
    }[case]
    _text, meta = cl.build_pseudo_tree(scene.image, engine_rows(scene, readings), mode="session")
    # A reader's comparison: the blank the client leaves before its ellipsis counts for nothing.
    assert [normalise_text(t) for t in titles(meta["items"])] == [normalise_text(t) for t in truth_titles(scene)]
    assert [it.extras["time"] for it in meta["items"]] == ["星期二", "昨天", "2022/8/19", "凌晨 5:39"]


def test_a_capped_badge_that_reaches_past_the_text_columns_edge_stays_a_badge():
    # A narrow gap between avatar and text: the "99+" pill on the avatar's
    # corner runs past where the titles begin.
    look = SessionLook(avatar_size=40, text_gap=4)
    rows = tuple(SessionRow(r.title, r.preview, r.time, unread=128 if i % 2 else 0, seed=r.seed)
                 for i, r in enumerate(ROWS))
    scene = render(SessionListScene(rows, look=look))
    badge = next(b.rect for b in scene.text_boxes if b.text == "99+")
    title = next(b.rect for b in scene.text_boxes if b.text == ROWS[1].title)
    assert badge[2] > title[0]
    items = session_cells(scene)
    assert titles(items) == truth_titles(scene)
    assert [it.extras["unread"] for it in items][1::2] == [99] * 3


def engine_cells(scene, scene_ocr, ocr_engine):
    rows, _elapsed = scene_ocr(scene)
    _text, meta = cl.build_pseudo_tree(scene.image, rows, mode="session", origin=scene.origin, ocr_engine=ocr_engine)
    return meta["items"]


# (scale, rows of its last title's glyphs the view's bottom edge cuts off, as
# a share of the title's ink height): the engine still reads most cut titles.
CUT_TITLES = [(1.0, 1 / 14), (1.0, 0.3), (2.5, 0.1), (2.5, 0.25), (2.5, 0.5)]


@pytest.mark.parametrize("scale, cut_share", CUT_TITLES)
def test_a_last_title_whose_glyphs_the_edge_cuts_makes_no_cell_from_the_engine(scale, cut_share, scene_ocr,
                                                                                 ocr_engine):
    width = int(300 * scale)
    probe = render(SessionListScene(ROWS, width=width, scale=scale))
    title = next(b for b in probe.text_boxes if b.text == ROWS[5].title)
    cut = max(1, round((title.rect[3] - title.rect[1]) * cut_share))
    scene = render(SessionListScene(ROWS, width=width, scale=scale, height=title.rect[3] - cut, scroll=0))
    assert titles(engine_cells(scene, scene_ocr, ocr_engine)) == truth_titles(scene) == [r.title for r in ROWS[:5]]


@pytest.mark.parametrize("line, shown", LAST_LINE_ON_THE_EDGE, ids=["title", "preview"])
@pytest.mark.parametrize("scale", [1.0, 2.5])
def test_a_last_line_that_ends_on_the_edge_shows_whole_with_the_engine(scale, line, shown, scene_ocr, ocr_engine):
    scene = ending_on_last_line(ROWS[:5], line, int(300 * scale), scale)
    expected = [normalise_text(r.title) for r in ROWS[:shown]]
    assert [normalise_text(t) for t in titles(engine_cells(scene, scene_ocr, ocr_engine))] == expected
    assert [normalise_text(t) for t in truth_titles(scene)] == expected
