"""The quote's author is the panel's first line, ending in a colon, where
the screenshot shows that line as text ink on the panel right of the bar:
whatever the name reads ("JJ", "K.K", "小A", "AB"), it is the author.  Without
a screenshot the text alone decides: a capitalised Latin name of two or three
letters is one, "AB" or "Q" a fragment."""
import pytest

import kestrix.chatlens as cl
from quote_scene import box, item
from scenes import ChatScene, Quote, Text, render
from scenes.scoring import perfect_rows

AUTHORS = ["JJ", "ABC", "K.K", "小A", "AB", "Q", "DJ", "Ann"]


@pytest.fixture(scope="module")
def names():
    entries = [Text("left", "在吗")]
    for author in AUTHORS:
        entries += [Quote("left", "好的", author, "明天到货"), Quote("right", "收到", author, "发票已经开好了")]
    scene = render(ChatScene(entries=tuple(entries), key="quote-author-lines"))
    _text, meta = cl.build_pseudo_tree(scene.image, perfect_rows(scene), origin=scene.origin)
    return [it.name for it in meta["items"] if it.kind == "message"]


@pytest.mark.parametrize("author", AUTHORS)
def test_the_panels_first_line_names_the_author(names, author):
    assert f"好的 引用 {author} 的消息 : 明天到货 " in names
    assert f"收到 引用 {author} 的消息 : 发票已经开好了 " in names


RECT = (50, 100, 350, 200)
BAR = cl.QuoteBarInfo(bar_x_local=60, quote_y2_local=140, score=0.9)


@pytest.mark.parametrize("author, named", [("Bob", True), ("Amy", True), ("AB", False), ("Q", False)])
def test_without_a_screenshot_the_text_decides(author, named):
    lines = [box(author + ":", 70, 108, 160, 124), box("明天到货", 70, 126, 200, 140), box("好的", 70, 160, 200, 178)]
    name = f"{author}: 明天到货 好的"
    out = cl._format_quote_reply_with_bar(item(name, RECT), name, bgr=None, origin=(0, 0), boxes=lines, bar=BAR)
    assert out == (f"好的 引用 {author} 的消息 : 明天到货 " if named else "好的 ")
