"""A line of a bubble that the page OCR missed whole (a short reply under a
quote panel) is told by its ink on the bubble's fill and read by crop OCR:
the pseudo tree names the quote reply with its reply.  A bubble whose lines
were all read gets no line twice."""
import unicodedata

import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Quote, Text, Time, render
from scenes.scoring import perfect_rows

MEMBER = "赵磊 @ 微信"


def plain(text):
    return "".join(unicodedata.normalize("NFKC", text or "").split())


def scene(quote, scale):
    return ChatScene(key="missed_bubble_lines", scale=scale, avatars=True, entries=(
        Time("09:12"), Text("left", "样品今天能寄出吗", sender=MEMBER), quote,
        Text("right", "收到，我下午再核对一遍")))


CASES = [
    # (quote reply, display scale)
    (Quote("left", "？", "陈晨", "图片", sender=MEMBER, quoted_picture=True, picture_seed=3), 1.75),
    (Quote("left", "？", "陈晨", "图片", sender=MEMBER, quoted_picture=True, picture_seed=5), 2.25),
    (Quote("left", "嗯嗯", "王磊", "客户那边确认了，按原计划走", sender=MEMBER), 1.5),
    (Quote("right", "收", "李明", "图片", quoted_picture=True, picture_seed=7), 2.0),
]


def rows_without(shown, reply):
    """The perfect reader's rows but the reply's line, as an engine may miss it."""
    return [row for row in perfect_rows(shown) if plain(row[1]) != plain(reply)]


def names(meta):
    return [plain(it.name) for it in meta["items"]]


def quote_name(quote):
    return plain(f"{quote.reply} 引用 {quote.quoted_author} 的消息 : {quote.quoted_text}")


@pytest.mark.parametrize("quote,scale", CASES)
def test_a_reply_the_engine_missed_is_read_from_its_ink(quote, scale):
    shown = render(scene(quote, scale))
    rows = rows_without(shown, quote.reply)
    assert len(rows) < len(perfect_rows(shown))
    _text, pseudo = cl.build_pseudo_tree(shown.image, rows, mode="message", origin=shown.origin)
    assert quote_name(quote) in names(pseudo)
    assert plain(quote.reply) not in names(pseudo)


@pytest.mark.parametrize("quote,scale", CASES[:2])
def test_a_bubble_read_whole_gets_no_line_twice(quote, scale):
    shown = render(scene(quote, scale))
    _text, pseudo = cl.build_pseudo_tree(shown.image, perfect_rows(shown), mode="message", origin=shown.origin)
    assert quote_name(quote) in names(pseudo)
    assert plain(quote.reply) not in names(pseudo)
