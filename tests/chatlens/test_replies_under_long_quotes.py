"""A short reply under a long quote, at large display scales: the gap from
the quote's last line to the reply grows with the scale, and the reply of a
wide own bubble stands at the bubble's left, left of the view's middle.  The
reply still joins its quote in one quote reply on the bubble's side, and no
stray item stands for a part of the bubble."""
import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Quote, Text, render
from scenes.scoring import perfect_rows

LONG_QUOTE = "上线之后请大家帮忙测试一下支付流程，这周的周报记得提交，另外麻烦把上周的销售报表再发我一份"

CASES = [
    # (theme, scale, quote)
    ("wecom", 2.0, Quote("right", "哦", "郑浩", LONG_QUOTE)),
    ("wechat", 2.0, Quote("right", "1", "郑浩", LONG_QUOTE)),
    ("wechat", 2.0, Quote("left", "没事", "王芳", LONG_QUOTE)),
]


def analysed(theme, scale, quote):
    entries = (Text("left", "今天下午开会吗"), quote, Text("right", "收到"))
    shown = render(ChatScene(entries=entries, width=round(620 * scale), scale=scale, theme=theme,
                             key="long-quote-reply"))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    return [(it.side, it.name.replace(" ", "")) for it in meta["items"] if it.kind == "message"]


@pytest.mark.parametrize("theme, scale, quote", CASES,
                         ids=[f"{q.side} {q.reply} {theme} {scale:.0%}" for theme, scale, q in CASES])
def test_short_reply_joins_its_long_quote(theme, scale, quote):
    reply = (quote.side, f"{quote.reply}引用{quote.quoted_author}的消息:{quote.quoted_text}".replace(" ", ""))
    assert analysed(theme, scale, quote) == [("left", "今天下午开会吗"), reply, ("right", "收到")]
