"""Quote replies in rendered chat screenshots read by the real OCR engine: the
bar is found where the scene drew it, and a quote bubble, whole or cut into
its quote block and reply, comes out with the quote-reply Name."""
import pytest

from kestrix import chatlens as cl
from scenes import ChatScene, Quote, Text, render

ORIGIN = (100, 50)
QUOTES = (
    Quote("left", "我准时到", "项目助理", "明天下午三点在三楼会议室开会", sender="张三 @ 微信"),
    Quote("left", "这个颜色还有吗", "客服小助手", "新款连衣裙已经上架了欢迎选购"),
)


@pytest.fixture(scope="module")
def chat():
    entries = (Text("left", "今天下午开会吗", sender="张三 @ 微信"), QUOTES[0], Text("left", "好的"), QUOTES[1])
    return render(ChatScene(entries=entries, origin=ORIGIN, key="quote-replies"))


@pytest.fixture(scope="module")
def boxes(chat, scene_ocr):
    return cl.parse_rapidocr_result(scene_ocr.rows(chat))


def messages(chat):
    return chat.of_kind("message")


def bubble_item(truth, boxes, origin=ORIGIN):
    """The bubble as one message item named by the OCR lines on it."""
    probe = cl.PseudoItem(name="", class_name="", side=truth.side, rect=truth.rect, kind="message")
    name = " ".join(b.text for b in cl._boxes_in_item_rect(boxes, probe, origin)) + " "
    return cl.PseudoItem(name=name, class_name="", side=truth.side, rect=truth.rect, kind="message")


def test_bar_is_found_in_quote_bubbles_only(chat):
    bgr = chat.bgr()
    for truth in messages(chat):
        bar = cl._detect_quote_vertical_bar(bgr, chat.local_rect(truth))
        if truth.extras.get("quote"):
            assert bar is not None
            assert abs(bar.bar_x_local - (truth.extras["quote_bar_x"] - ORIGIN[0])) <= 3
            # the quote block ends at the bar's bottom, or on the panel's 3 px margin below it
            assert bar.quote_y2_local <= truth.extras["quote_bottom"] - ORIGIN[1] + 3
        else:
            assert bar is None


def test_whole_quote_bubbles_get_the_quote_reply_name(chat, boxes):
    items = [bubble_item(t, boxes) for t in messages(chat)]
    out = cl._normalize_quote_reply_items(items, image_bgr=chat.bgr(), origin=ORIGIN, boxes=boxes)
    quotes = [o for o in out if o.extras.get("quote_bar")]
    assert [o.name for o in quotes] == [f"{q.reply} 引用 {q.quoted_author} 的消息 : {q.quoted_text} " for q in QUOTES]
    assert all(o.class_name == "Vodizu::ChatTextItemView" for o in quotes)
    assert [o.name for o in out if not o.extras.get("quote_bar")] == ["今天下午开会吗 ", "好的 "]


def test_quote_bubble_cut_into_quote_block_and_reply_is_gathered_again(chat, boxes):
    truth = messages(chat)[1]
    x1, y1, x2, y2 = truth.rect
    reply_top = truth.extras["quote_bottom"] + 4
    parts = [cl.PseudoItem(name=name, class_name="", side="left", rect=rect, kind="message")
             for name, rect in [("项目助理： 明天下午三点在三楼会议室开会 ", (x1, y1, x2, reply_top - 6)),
                                ("我准时到 ", (x1, reply_top, x1 + 90, y2))]]
    merged = cl._coalesce_quote_bar_bubble_items(parts, image_bgr=chat.bgr(), origin=ORIGIN)
    assert len(merged) == 1 and merged[0].rect == truth.rect
    (out,) = cl._normalize_quote_reply_items(merged, image_bgr=chat.bgr(), origin=ORIGIN, boxes=boxes)
    assert out.name == "我准时到 引用 项目助理 的消息 : 明天下午三点在三楼会议室开会 "
