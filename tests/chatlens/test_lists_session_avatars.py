"""Letter avatars of the session list: the large glyph on the tile left of
the text column is not part of the row's title, nor a text line of its own,
nor (when it is a digit) the row's unread badge."""
import pytest

import kestrix.chatlens as cl
from chat_items import box
from scenes import SessionListScene, SessionRow, StickyFold, render
from scenes.scoring import perfect_rows

LETTER_ROWS = (
    StickyFold(1),
    SessionRow("项目组", "王芳: 今天的物流单号发群里了", "12:30", unread=3, seed=1, letter="项"),
    SessionRow("陈静", "合同已经寄出", "11:58", selected=True, seed=2, letter="陈"),
    SessionRow("Tom Li", "186****7448: 收到", "10:05", mute=True, seed=3, letter="T"),
    SessionRow("139****5521", "[图片]", "昨天", seed=4, letter="1"),
    SessionRow("152****9996", "[视频]", "星期一", unread=2, seed=5, letter="1"),
    SessionRow("Anna", "收到", "09:12", seed=6, letter="A"),
)


def _analyse(scene):
    return cl.analyze_session_list(cl.parse_rapidocr_result(perfect_rows(scene)), image_bgr=scene.bgr())


@pytest.mark.parametrize("scale", [1.0, 1.25, 1.5, 1.75])
def test_letter_avatar_glyphs_stay_out_of_the_rows(scale):
    scene = render(SessionListScene(LETTER_ROWS, width=int(260 * scale), scale=scale))
    assert any(text == "项" for _quad, text, _score in perfect_rows(scene))
    items = _analyse(scene)
    assert [(it.kind, it.extras.get("title", it.name)) for it in items] == [
        (t.kind, t.text) for t in scene.truth]
    sessions = [it for it in items if it.kind == "session"]
    assert [it.extras["preview"] for it in sessions] == [
        "王芳: 今天的物流单号发群里了", "合同已经寄出", "186****7448: 收到 免打扰", "[图片]", "[视频]", "收到"]
    assert [it.extras["unread"] for it in sessions] == [3, 0, 0, 0, 2, 0]


# 100 % layout: avatar 12..52, text column from 64, rows 64 px high.
GLYPH_CASES = [
    # (line left of the column, taken for a glyph?)
    (box("项", 24, 24, 42, 44), True),      # a letter glyph in the avatar's middle
    (box("1", 28, 24, 36, 44), True),       # a digit glyph, far left of the column
    (box("2", 46, 4, 54, 16), False),       # a badge on the avatar's right edge
    (box("99+", 40, 4, 62, 16), False),     # a capped badge
    (box("文件", 20, 24, 50, 44), True),     # two characters read on the tile
    (box("置顶", 20, 24, 70, 44), False),    # reaches into the text column
]


@pytest.mark.parametrize("extra, is_glyph", GLYPH_CASES)
def test_lines_left_of_the_text_column(extra, is_glyph):
    boxes = [box("项目组", 64, 13, 120, 29), box("12:30", 300, 15, 340, 28), box("你好", 64, 37, 100, 51), extra]
    [item] = cl.analyze_session_list(boxes, image_size=(360, 64))
    title_has_extra = extra.text in item.extras["title"]
    counted = item.extras["unread"] != 0
    assert item.extras["preview"] == "你好"
    if is_glyph:
        assert item.extras["title"] == "项目组" and not counted
    else:
        assert title_has_extra or counted
