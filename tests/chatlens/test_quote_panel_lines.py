"""Quote replies read where the quote panel's pixels decide: an own quote
reply whose item was cut to the panel's lines finds its bar left of them,
and the panel's lines (however many the quote wraps to) are the quoted
text, the line under the panel the reply.  Flat tree: a time row and a
paragraph whose first clause ends in a colon are no quote."""
import pytest

from kestrix import chatlens as cl
from scenes import ChatScene, Quote, Text, render
from scenes.style import BubbleStyle, Palette

ORIGIN = (0, 0)
GREEN = Palette(own=BubbleStyle((149, 236, 105), (25, 25, 25), (220, 246, 208), (200, 200, 200)))
QUOTES = (
    Quote("right", "嗯嗯", "蓝海物流客服中心-小陈（夜班）", "这个地址对吗"),
    Quote("right", "对", "王芳", "这批货今天能发吗，仓库已经在备货了，今天的物流单号发群里了，质检报告明天出来"),
)


@pytest.fixture(scope="module")
def chat():
    # Called on its own the writer keeps the sizes at 100 %: the scene is drawn at 100 %.
    entries = (Text("left", "在吗"), *QUOTES)
    return render(ChatScene(entries=entries, key="quote-panel-lines", palette=GREEN))


@pytest.fixture(scope="module")
def boxes(chat, scene_ocr):
    return cl.parse_rapidocr_result(scene_ocr.rows(chat))


def panel_item(truth, boxes):
    """The message as a rect cut to its quote panel's lines, named by every line of its bubble."""
    whole = cl.PseudoItem(name="", class_name="", side=truth.side, rect=truth.rect, kind="message")
    lines = cl._boxes_in_item_rect(boxes, whole, ORIGIN)
    panel = [b for b in lines if (b.y1 + b.y2) / 2 <= truth.extras["quote_bottom"]]
    rect = (int(min(b.x1 for b in panel)), int(min(b.y1 for b in panel)),
            int(max(b.x2 for b in panel)), int(max(b.y2 for b in panel)))
    name = "".join(b.text for b in lines)
    return cl.PseudoItem(name=name, class_name="", side=truth.side, rect=rect, kind="message")


def test_own_quote_cut_to_its_panel_lines_gets_the_quote_reply_name(chat, boxes):
    truths = [t for t in chat.of_kind("message") if t.extras.get("quote")]
    items = [panel_item(t, boxes) for t in truths]
    out = cl._normalize_quote_reply_items(items, image_bgr=chat.bgr(), origin=ORIGIN, boxes=boxes)
    assert [o.name.replace(" ", "") for o in out] == [
        f"{q.reply}引用{q.quoted_author}的消息:{q.quoted_text}" for q in QUOTES]
    assert all(o.extras.get("quote_bar") for o in out)


def flat_rows(*rows):
    return [(cl.OcrBox(text=t, score=0.9, x1=x, y1=100 + 22 * i, x2=x + 200, y2=118 + 22 * i), t, "message")
            for i, (t, x) in enumerate(rows)]


@pytest.mark.parametrize("text", ["3月10日 08:00", "3月10日08:00", "昨天 14:20", "星期六 03:10", "08:00"])
def test_a_time_is_no_quote_author_line(text):
    assert cl._flat_ocr_parse_quote_author_line(text) is None


@pytest.mark.parametrize("rows, name", [
    # a paragraph whose first clause ends in a colon
    ([("注意事项：明天上午九点开会，请大家", 100), ("准时参加，不要迟到", 100)], "注意事项：明天上午九点开会，请大家准时参加，不要迟到"),
    ([("3月10日08:00", 300)], "3月10日08:00"),
    # the reply under the quote block, in the bubble's own column left of it
    ([("王芳:", 110), ("这批货今天能发吗", 110), ("好的", 100)], "好的 引用 王芳 的消息 : 这批货今天能发吗"),
    ([("王芳：这批货今天能发吗", 110), ("好的", 100)], "好的 引用 王芳 的消息 : 这批货今天能发吗"),
])
def test_flat_quote_groups(rows, name):
    assert cl._flat_ocr_format_quote_group(flat_rows(*rows))[1] == name
