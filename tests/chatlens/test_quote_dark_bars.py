"""Quote bubbles whose bar is a darker grey than the classic look's (some
themes draw it 50 to 65 levels under a near-white quote panel): the bar is
still the bar, so the bubble comes out as one quote reply, on either side,
whether its quote holds long text over a one-character reply or a picture;
and a quote that runs past the bar's probe band keeps all its lines."""
import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Quote, Text, render
from scenes.scoring import perfect_rows
from scenes.style import OWN_STYLES, RECEIVED_STYLE, BubbleStyle, Palette

DARK_BAR = (188, 188, 188)
PALETTE = Palette(
    received=BubbleStyle(RECEIVED_STYLE.fill, RECEIVED_STYLE.text, (244, 244, 244), DARK_BAR),
    own=BubbleStyle(OWN_STYLES["wecom"].fill, OWN_STYLES["wecom"].text, (240, 245, 254), DARK_BAR))
LONG_QUOTE = "上线之后请大家帮忙测试一下支付流程，这周的周报记得提交，另外麻烦把上周的销售报表再发我一份"

QUOTES = (
    Quote("right", "哦", "郑浩", LONG_QUOTE),
    Quote("right", "好的", "Michael Johnson", "图片", quoted_picture=True, picture_seed=3),
    Quote("left", "没事", "王芳", LONG_QUOTE),
    Quote("left", "可以，仓库已经在备货了", "刘洋", "周五之前能给个初稿吗"),
)




def analysed(scale):
    entries = (Text("left", "今天下午开会吗"), *QUOTES[:2], Text("right", "收到"), *QUOTES[2:])
    shown = render(ChatScene(entries=entries, width=round(620 * scale), scale=scale, palette=PALETTE,
                             theme="wecom", key="dark-quote-bars"))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), origin=shown.origin)
    return [(it.side, it.name.replace(" ", "")) for it in meta["items"] if it.kind == "message"]


@pytest.fixture(scope="module")
def at_100():
    return analysed(1.0)


@pytest.fixture(scope="module")
def at_200():
    return analysed(2.0)


def quote_reply(q):
    """The quote reply's side and Name, compared without blanks (a wrapped line joins with one)."""
    return (q.side, f"{q.reply}引用{q.quoted_author}的消息:{q.quoted_text}".replace(" ", ""))


def test_every_dark_bar_quote_bubble_is_one_quote_reply_at_100(at_100):
    assert at_100 == [("left", "今天下午开会吗"), *map(quote_reply, QUOTES[:2]), ("right", "收到"),
                      *map(quote_reply, QUOTES[2:])]


@pytest.mark.parametrize("quote", [QUOTES[1], QUOTES[3]], ids=["quoted picture", "quoted line"])
def test_dark_bar_quote_bubbles_at_200(at_200, quote):
    assert quote_reply(quote) in at_200
