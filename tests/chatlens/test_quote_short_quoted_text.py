"""A short quoted text ("嗯", "对", "ok") is text ink on the quote panel's
flat fill, not a fragment read off a thumbnail: the quote-reply Name quotes
it, never "图片", and the quoted line makes no message of its own."""
import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Quote, Text, render
from scenes.scoring import perfect_rows


def quote_name(q):
    return f"{q.reply} 引用 {q.quoted_author} 的消息 : {q.quoted_text} "


def quotes(side):
    return (Quote(side, "好的", "王芳", "嗯"), Quote(side, "收到", "李强", "对"), Quote(side, "行", "Tom", "ok"))


@pytest.mark.parametrize("side, scale", [("left", 1.0), ("right", 1.0), ("left", 1.5), ("right", 1.5), ("left", 2.0)])
def test_a_short_quoted_text_is_quoted_as_text(side, scale):
    first, second, third = quotes(side)
    entries = (Text("left", "在吗"), first, Text("right", "明天见"), second, third)
    scene = render(ChatScene(entries=entries, width=round(640 * scale), scale=scale, key=f"short-quoted-{side}"))
    _text, meta = cl.build_pseudo_tree(scene.image, perfect_rows(scene), origin=scene.origin)
    names = [it.name for it in meta["items"] if it.kind == "message"]
    assert names == ["在吗 ", quote_name(first), "明天见 ", quote_name(second), quote_name(third)]
