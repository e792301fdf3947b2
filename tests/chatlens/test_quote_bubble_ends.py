"""A quote reply's bubble ends where the chat background begins: the message
in the next bubble, whatever its text (a plain line, an @-mention), is a
message of its own, never part of the quote reply, nor, with it, the text of a
picture."""
import pytest

import kestrix.chatlens as cl
from quote_scene import BAR, BUBBLE, fill, item, screen, text_strokes
from scenes import ChatScene, Quote, Text, render
from scenes.scoring import perfect_rows

W = 640
REPLY = "我这边下午也可以帮忙核对数量 引用 王磊 的消息 : PPT 第3页的数据需要更新"
MENTION = "@赵磊 明天上午九点开会，请准时参加"
ENTRIES = (Quote("left", "我这边下午也可以帮忙核对数量", "王磊", "PPT 第3页的数据需要更新"),
           Text("left", "可以，仓库已经在备货了"),
           Quote("left", "明白", "李明", "颜色再深一点会更好"),
           Text("left", MENTION),
           Text("right", "收到"))


@pytest.mark.parametrize("scale, avatars", [(1.0, True), (1.25, True), (1.25, False)])
def test_each_bubble_under_a_quote_reply_is_its_own_message(scale, avatars):
    shown = render(ChatScene(entries=ENTRIES, avatars=avatars, scale=scale, key="quote-bubble-ends"))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    got = [it.name.strip() for it in meta["items"] if it.kind == "message"]
    assert got == [REPLY, "可以，仓库已经在备货了", "明白 引用 李明 的消息 : 颜色再深一点会更好", MENTION, "收到"]


def two_bubbles(lower_fill=BUBBLE):
    """A quote bubble (bar, quote lines, reply) at 100-180, chat background to
    190 and a second bubble at 190-222 (or no bubble when `lower_fill` is None)."""
    img = fill(screen(), (40, 100, 300, 180), BUBBLE)
    fill(img, (50, 106, 53, 146), BAR)
    text_strokes(img, (60, 108, 200, 120))
    text_strokes(img, (60, 156, 220, 170))
    if lower_fill is not None:
        fill(img, (40, 190, 280, 222), lower_fill)
    text_strokes(img, (50, 198, 260, 214))
    return img


UPPER = item("王磊: PPT 第3页的数据需要更新 我这边下午也可以帮忙核对数量", (40, 100, 300, 180))
LOWER = item("可以，仓库已经在备货了", (40, 190, 280, 222))


@pytest.mark.parametrize("lower", [LOWER, item(MENTION, (40, 190, 280, 222))])
def test_merge_keeps_the_next_bubble_apart(lower):
    decide = cl._should_merge_bubble_message_lines
    assert decide(UPPER, lower, img_w=W, image_bgr=two_bubbles(), origin=(0, 0)) is False
    # text straight on the background, under the quote bar's bubble: the reply's own line
    assert decide(UPPER, lower, img_w=W, image_bgr=two_bubbles(lower_fill=None), origin=(0, 0)) is True


@pytest.mark.parametrize("lower", [LOWER, item(MENTION, (40, 190, 280, 222))])
def test_coalescing_stops_at_the_next_bubble(lower):
    quote_reply = item("李明: 颜色再深一点会更好 明白", (40, 100, 300, 180))
    out = cl._coalesce_quote_bar_bubble_items([quote_reply, lower], image_bgr=two_bubbles(), origin=(0, 0))
    assert [it.name.strip() for it in out] == [quote_reply.name, lower.name]


def interior_pair(lower_fill):
    upper = item("李强: 报表收到了 老板说先别动", (300, 100, 560, 180))
    lower = item("需要开专票还是普票", (300, 210, 520, 240))
    img = fill(screen(h=320, w=1000), (296, 96, 566, 184), BUBBLE)
    fill(img, (296, 206, 526, 244), lower_fill)
    return [upper, lower], img


def test_two_interior_bubbles_are_no_picture():
    # parted by the chat background: two bubbles, kept as messages
    items, img = interior_pair(BUBBLE)
    out = cl._promote_interior_ocr_regions_to_images(items, origin=(0, 0), img_w=1000, image_bgr=img)
    assert [(it.kind, it.name) for it in out] == [(it.kind, it.name) for it in items]
    # the same lines on one picture's pixels (no background between them): one picture
    img[:, 290:600] = (90, 120, 160)
    out = cl._promote_interior_ocr_regions_to_images(items, origin=(0, 0), img_w=1000, image_bgr=img)
    assert [it.kind for it in out] == ["image"]


def test_a_quote_bubble_under_a_mention_opens_its_own_group():
    # an @-mention bubble, chat background, then a quote bubble with its own bar
    img = fill(screen(), (40, 100, 300, 130), BUBBLE)
    text_strokes(img, (50, 108, 290, 122))
    fill(img, (40, 150, 200, 230), BUBBLE)
    fill(img, (50, 156, 53, 196), BAR)
    text_strokes(img, (60, 158, 190, 170))
    mention = item(MENTION, (40, 100, 300, 130))
    quote_reply = item("王磊: 明白，我跟仓库说一下 质检报告明天出来", (40, 150, 200, 230))
    out = cl._coalesce_quote_bar_bubble_items([mention, quote_reply], image_bgr=img, origin=(0, 0))
    assert [it.name for it in out] == [mention.name, quote_reply.name]


@pytest.mark.parametrize("author", ["Bob", "Amy"])
def test_a_short_latin_author_on_a_line_of_its_own_is_the_quote_author(author):
    entries = (Quote("left", "1", author, "发票已经开好了，稍后快递给你"), Text("left", "收到，谢谢"))
    shown = render(ChatScene(entries=entries, avatars=True, key="latin-quote-author"))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    got = [it.name.strip() for it in meta["items"] if it.kind == "message"]
    assert got == [f"1 引用 {author} 的消息 : 发票已经开好了，稍后快递给你", "收到，谢谢"]


@pytest.mark.parametrize("scale", [1.0, 1.75])
def test_a_reply_in_the_quoted_words_is_kept_once(scale):
    # the reply line repeats the quoted line word for word: a quote reply, read once
    entries = (Text("left", "几点寄出？"), Quote("left", "今天下午就寄", "陈静", "今天下午就寄"), Text("right", "好的"))
    shown = render(ChatScene(entries=entries, avatars=True, scale=scale, key="quote-in-own-words"))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    got = [it.name.strip() for it in meta["items"] if it.kind == "message"]
    assert got == ["几点寄出？", "今天下午就寄 引用 陈静 的消息 : 今天下午就寄", "好的"]
