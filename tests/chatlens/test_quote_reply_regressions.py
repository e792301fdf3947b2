"""Quote replies that came out wrong, in rendered chat screenshots read by the
real OCR engine: an author on its own line taken as glued to the reply, short
Chinese names refused as authors, short quoted sentences turned into "图片",
a quote bottom pushed into the reply by its glyphs, a voice bubble joined to
the quote above it, and a refined rect that lost the author line."""
import pytest

from kestrix import chatlens as cl
from scenes import ChatScene, Quote, Text, Voice, render

ORIGIN = (40, 60)
LONG_REPLY = "颜色再深一点会更好，另外包装盒上的字也可以再大一些，这样放在货架上更显眼"
QUOTES = {
    # the Name runs "王芳: <quoted> <reply>": more than 20 characters after the colon
    "own_author_line": Quote("right", "价格没问题，明天下单", "客服小助手", "这是最新的报价单，请确认一下价格"),
    "short_name": Quote("right", "好的", "王芳", "明天下午三点在三楼会议室开会"),
    "short_quoted": Quote("right", "可以", "客服小助手", "颜色比上一批深一点"),
    "wrapped_reply": Quote("left", LONG_REPLY, "我", "这是我们这边的样品"),
    "all_at_once": Quote("right", "价格没问题，明天下单", "王芳", "这是最新的报价单，请确认"),
}


def quote_name(q):
    return f"{q.reply} 引用 {q.quoted_author} 的消息 : {q.quoted_text} "


def bare(text):
    """A wrapped reply's lines are joined with a blank where the bubble wrapped."""
    return "".join(text.split())


@pytest.fixture(scope="module")
def chat():
    entries = (Text("left", "这是报价"), *QUOTES.values(), Voice("right", 4), Text("right", "嗯"))
    return render(ChatScene(entries=entries, origin=ORIGIN, width=640, key="quote-reply-regressions"))


@pytest.fixture(scope="module")
def boxes(chat, scene_ocr):
    return cl.parse_rapidocr_result(scene_ocr.rows(chat))


def truth_of(chat, key):
    q = QUOTES[key]
    (t,) = [t for t in chat.of_kind("message") if t.extras.get("quote") and t.extras["reply"] == q.reply
            and t.extras["quoted_author"] == q.quoted_author]
    return t


def bubble_item(truth, boxes):
    """The bubble as one message item named by the OCR lines on it."""
    probe = cl.PseudoItem(name="", class_name="", side=truth.side, rect=truth.rect, kind="message")
    name = " ".join(b.text for b in cl._boxes_in_item_rect(boxes, probe, ORIGIN)) + " "
    return cl.PseudoItem(name=name, class_name="", side=truth.side, rect=truth.rect, kind="message")


@pytest.mark.parametrize("key", ["own_author_line", "short_name", "short_quoted", "wrapped_reply"])
def test_quote_bubble_gets_its_quote_reply_name(chat, boxes, key):
    (out,) = cl._normalize_quote_reply_items([bubble_item(truth_of(chat, key), boxes)], image_bgr=chat.bgr(),
                                             origin=ORIGIN, boxes=boxes)
    assert out.extras.get("quote_bar") is True
    assert out.name.endswith(" ") and bare(out.name) == bare(quote_name(QUOTES[key]))


def test_quote_bottom_ends_with_the_bar_above_the_reply_glyphs(chat):
    truth = truth_of(chat, "wrapped_reply")
    bar = cl._detect_quote_vertical_bar(chat.bgr(), chat.local_rect(truth))
    # the reply's first line starts right under the bar; its glyphs in the
    # bar's column are no part of the quote block
    assert bar is not None
    assert bar.quote_y2_local <= truth.extras["quote_bottom"] - ORIGIN[1] + 3


def test_refined_rect_keeps_the_short_author_line(chat, boxes):
    truth = truth_of(chat, "all_at_once")
    item = bubble_item(truth, boxes)
    (out,) = cl._refine_item_rects_from_ocr([item], boxes=boxes, origin=ORIGIN, img_w=chat.width)
    (author,) = [b for b in cl._boxes_in_item_rect(boxes, item, ORIGIN) if b.text.strip().rstrip(":：") == "王芳"]
    assert out.rect[1] <= author.y1 + ORIGIN[1]


@pytest.mark.parametrize("prev, cur, joined", [
    ("赵磊: 寄到公司前台 这个地址对吗", '4"', False),   # a voice bubble below a text naming a company
    ("上海市浦东新区张江路88号", '12"', False),
    ("上海市浦东新区张江路88号", "A座", True),          # an address's short tail still joins
])
def test_voice_duration_is_no_wrapped_continuation(prev, cur, joined):
    assert cl._looks_like_wrapped_line_continuation(prev, cur) is joined


@pytest.mark.parametrize("key", ["own_author_line", "wrapped_reply", "all_at_once"])
def test_whole_screenshot_reads_the_quote(chat, scene_ocr, key):
    rows = scene_ocr.rows(chat)
    _text, meta = cl.build_pseudo_tree(chat.image, rows, origin=ORIGIN, ocr_engine=cl._get_crop_ocr_engine())
    names = [bare(it.name) for it in meta["items"] if it.kind == "message"]
    assert bare(quote_name(QUOTES[key])) in names


def test_voice_bubble_below_a_quote_stays_apart(scene_ocr):
    chat = render(ChatScene(entries=(Quote("right", "这个地址对吗", "赵磊", "寄到公司前台"), Voice("right", 4),
                                     Text("right", "嗯")), origin=ORIGIN, key="quote-above-voice"))
    _text, meta = cl.build_pseudo_tree(chat.image, scene_ocr.rows(chat), origin=ORIGIN,
                                       ocr_engine=cl._get_crop_ocr_engine())
    assert [it.kind for it in meta["items"]] == ["message", "voice", "message"]
    quote, voice, reply = meta["items"]
    assert bare(quote.name) == bare(quote_name(Quote("right", "这个地址对吗", "赵磊", "寄到公司前台")))
    assert '4"' in voice.name and bare(reply.name) == "嗯"
