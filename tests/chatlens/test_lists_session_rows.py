"""Each visible row of a session list is one cell, at every display scale.

Rows of the list stand 20-30 px apart, closer than the smallest merge gap,
and the gap grows with the scale as the line heights do; a row shows at
most a title line and a preview line.
"""
import pytest

import kestrix.chatlens as cl
from chat_items import box
from scenes import SessionListScene, SessionRow, StickyFold, render
from scenes.scoring import perfect_rows

ROWS = (
    StickyFold(2),
    SessionRow("项目群", "王芳: 今天的物流单号发群里了", "12:30", unread=3, pinned=True, seed=1),
    SessionRow("李强", "合同已经寄出", "11:58", selected=True, seed=2),
    SessionRow("采购部通知", "下周一开始执行新的报销流程", "10:05", unread=12, mute=True, seed=3),
    SessionRow("陈静", "[图片]", "昨天", unread=120, seed=4),
    SessionRow("张伟", "", "", seed=7),
    SessionRow("文件传输助手", "报价单2024.xlsx", "星期一", seed=6),
)


@pytest.mark.parametrize("scale", [1.0, 1.25, 1.5])
def test_every_row_of_a_rendered_list_is_one_cell(scale):
    scene = render(SessionListScene(ROWS, width=int(280 * scale), scale=scale))
    boxes = cl.parse_rapidocr_result(perfect_rows(scene))
    items = cl.analyze_session_list(boxes, image_bgr=scene.bgr())
    assert [(it.kind, it.extras.get("title", it.name)) for it in items] == [
        (t.kind, t.text) for t in scene.truth]
    by_title = {it.extras["title"]: it for it in items if it.kind == "session"}
    assert by_title["陈静"].extras["unread"] == 99   # the badge reads "99+"
    assert by_title["采购部通知"].extras["mute"] is True and by_title["李强"].selected is True
    assert by_title["张伟"].extras["preview"] == "" and by_title["项目群"].extras["time"] == "12:30"


def test_rows_closer_than_the_merge_gap_stay_apart():
    # title at +13 and preview at +37 of 64-px rows: 24 px between rows
    boxes = []
    for i, (title, preview) in enumerate([("项目群", "你好"), ("李强", "收到"), ("陈静", "好的")]):
        top = i * 64
        boxes += [box(title, 64, top + 13, 120, top + 29), box("12:30", 300, top + 15, 340, top + 28),
                  box(preview, 64, top + 37, 110, top + 51)]
    items = cl.analyze_session_list(boxes, image_size=(360, 192))
    assert [it.extras["title"] for it in items] == ["项目群", "李强", "陈静"]
    assert [it.extras["preview"] for it in items] == ["你好", "收到", "好的"]


@pytest.mark.parametrize("scale", [1.0, 1.25, 1.5])
@pytest.mark.parametrize("reading", ["+99", "+66"])
def test_a_capped_badge_read_cap_mark_first_stays_out_of_the_title(scale, reading):
    # The engine reads the small "99+" badge backwards at times ("+66" at 125 %).
    scene = render(SessionListScene(ROWS, width=int(280 * scale), scale=scale))
    rows = [[quad, reading if text == "99+" else text, score] for quad, text, score in perfect_rows(scene)]
    assert any(text == reading for _quad, text, _score in rows)
    items = cl.analyze_session_list(cl.parse_rapidocr_result(rows), image_bgr=scene.bgr())
    assert [(it.kind, it.extras.get("title", it.name)) for it in items] == [(t.kind, t.text) for t in scene.truth]
