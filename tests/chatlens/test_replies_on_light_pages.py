"""Bubbles on a light page whose received fill stands only a few levels off
the background: a reply of one letter ("I", "N") on such a bubble is a
message whatever its text, and a plain bubble right above a quote bubble
whose bar stands left of its lines stays a message of its own."""
import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Quote, Text, render
from scenes.generator import DEFAULT_PROFILE, generate_scene
from scenes.model import Spacing
from scenes.scoring import normalise_text, perfect_rows
from scenes.style import BubbleStyle, Palette

# The received fill three levels above the background.
CLOSE_FILL = Palette(background=(245, 244, 245),
                     received=BubbleStyle((248, 248, 248), (47, 44, 49), (234, 234, 234), (188, 188, 188)))
# A white fill over a light page, the quote panel near white too.
LIGHT_PAGE = Palette(background=(245, 244, 244),
                     received=BubbleStyle((254, 254, 254), (30, 30, 33), (248, 248, 248), (211, 211, 211)))


def messages(scene):
    shown = render(scene)
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), mode="message", origin=shown.origin)
    found = [(it.side, normalise_text(it.name)) for it in meta["items"] if it.kind == "message"]
    truth = [(t.side, normalise_text(t.text)) for t in shown.truth if t.kind == "message"]
    return found, truth


@pytest.mark.parametrize("scale, avatars", [(1.25, False), (1.0, True)])
def test_letter_replies_on_a_fill_close_to_the_background_are_messages(scale, avatars):
    entries = (Text("left", "今天的出库单大家都核对一下"), Text("left", "好"), Text("left", "I"), Text("right", "收到"),
               Text("left", "N"), Text("right", "好的，我下午发你"))
    found, truth = messages(ChatScene(key="close_fill", entries=entries, palette=CLOSE_FILL, scale=scale,
                                      avatars=avatars, width=round(805 * scale),
                                      spacing=Spacing(entry_gap=15, run_gap=9)))
    assert found == truth


def test_a_plain_bubble_above_a_quote_bubble_stays_apart():
    # The quote's author line opens the lower item, whose rect starts right
    # of the bar: the bar is looked for left of the lines too.
    entries = (Text("left", "收到，我会准时到"),
               Text("left", "请各组负责人提前安排好人手，首付款30%在签约后七个工作日内支付，投影仪已经调试好了"),
               Quote("left", "好", "小林", "另外麻烦把上周的销售报表再发我一份，收到，我会准时到"),
               Text("right", "帮我订一下周四去上海的高铁票"))
    found, truth = messages(ChatScene(key="plain_over_quote", entries=entries, palette=LIGHT_PAGE, avatars=True,
                                      width=892, spacing=Spacing(entry_gap=22, run_gap=12)))
    assert found == truth



def test_a_short_reply_right_above_a_quoted_picture_stays_apart():
    # A group chat's run of short replies drawn by the generator: the reply's
    # line and the quote's author line below it stand within the gap the
    # lines of one cluster keep; the background between the two bubbles
    # parts them before any text rule asks.
    shown = render(generate_scene(7160, DEFAULT_PROFILE))
    _text, meta = cl.build_pseudo_tree(shown.image, perfect_rows(shown), mode="message", origin=shown.origin)
    found = [(it.side, normalise_text(it.name)) for it in meta["items"] if it.kind == "message"]
    for t in shown.truth:
        if t.kind == "message" and ("笑" in t.text or "引用" in t.text):
            assert (t.side, normalise_text(t.text)) in found
