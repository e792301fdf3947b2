"""A message as tall as several ordinary ones is still one message: long
paragraphs on either side (and file cards at large display scales, see
test_filecards_scaled_scenes) outgrow the height limit that drops items a crop read made from a whole chat column, but
their rect is one bubble, crossed by no band of background."""
from __future__ import annotations

from dataclasses import replace

import pytest

import kestrix.chatlens as cl
from chat_items import item
from scaled_chat import analysed_scaled, render_scaled
from scenes import ChatScene, Quote, Text
from scenes.scoring import normalise_text
from scenes import style
from scenes.style import RECEIVED_STYLE, Palette

PARAGRAPH = ("另外麻烦把上周的销售报表再发我一份，我要核对一下第三季度华东区的数据，还有华南区的退货明细也一起"
             "发我，谢谢大家的配合，辛苦了。") * 3
LONG = ChatScene(key="long", width=640, entries=(
    Text("left", "在吗"), Text("left", PARAGRAPH), Text("right", PARAGRAPH), Text("right", "好的")))


@pytest.mark.parametrize("scale", [1.0, 1.5])
def test_long_paragraphs_stay_whole_on_both_sides(scale):
    shown, items = analysed_scaled(LONG, scale)
    assert max(t.rect[3] - t.rect[1] for t in shown.truth) > 144     # beyond the height limit
    found = [(it.side, normalise_text(it.name)) for it in items if it.kind == "message"]
    assert found == [(t.side, normalise_text(t.text)) for t in shown.truth]


def test_an_item_across_two_bubbles_is_still_dropped():
    # Both are taller than the limit; only the one bubble stays.
    shown = render_scaled(ChatScene(key="two", width=640, entries=(
        Text("left", PARAGRAPH[:100]), Text("left", "收到"))), 1.5)
    first, second = shown.truth
    across = item("甲乙", (first.rect[0], first.rect[1], first.rect[2], second.rect[3]))
    one = item("丙丁", first.rect)
    assert one.rect[3] - one.rect[1] > 110
    def refined(it):
        return cl._refine_fragmented_bubble_messages([it], image_bgr=shown.bgr(), origin=(0, 0), img_w=shown.width)

    assert refined(across) == [] and [it.name for it in refined(one)] == ["丙丁"]


QUOTED = ("收到，我会准时到。另外麻烦把上周的销售报表再发我一份。好的，我整理一下马上发你。仓库的库存盘点明天早上八点开始。"
          "还有华南区的退货明细也一起发我")
# A received quote panel drawn a level off the chat background.
PANEL_LIKE_BACKGROUND = Palette(background=(243, 242, 243),
                                received=replace(RECEIVED_STYLE, fill=(253, 253, 253), quote_panel=(244, 244, 244)))
QUOTES = ChatScene(key="quotes", width=640, palette=PANEL_LIKE_BACKGROUND, entries=(
    Text("left", "在吗"), Quote("left", "这个地址对吗", quoted_author="陈晨", quoted_text=QUOTED),
    Quote("right", "我再补充一下，包装要用加厚纸箱", quoted_author="王磊", quoted_text=QUOTED[:40]),
    Text("right", "好的"), Text("left", "嗯"), Text("right", "明天见"), Text("left", "好")))


def refined_alone(it, shown):
    return cl._refine_fragmented_bubble_messages([it], image_bgr=shown.bgr(), origin=(0, 0), img_w=shown.width)


@pytest.mark.parametrize("scale", [1.5, 2.0, 2.5])
def test_a_tall_quote_reply_whose_panel_looks_like_the_background_stays(scale):
    # The rows of the quote panel are framed by the bubble's fill: no gap
    # between two bubbles, though each shows the background's colour.
    shown = render_scaled(QUOTES, scale)
    x1, y1, x2, y2 = shown.truth[1].rect
    pad_x, pad_y = round(style.BUBBLE_PAD_X * scale), round(style.BUBBLE_PAD_Y * scale)
    text_rect = (x1 + pad_x, y1 + pad_y, x2 - pad_x, y2 - pad_y)     # the lines' extent, inside the panel
    tall = item("这个地址对吗 引用 陈晨 的消息 : " + QUOTED, text_rect)
    assert text_rect[3] - text_rect[1] > max(110, 0.12 * shown.image.height)
    assert [it.name for it in refined_alone(tall, shown)] == [tall.name]


@pytest.mark.parametrize("scale", [1.5, 2.0])
def test_an_item_across_a_quote_reply_and_the_bubble_under_it_is_still_dropped(scale):
    shown = render_scaled(QUOTES, scale)
    first, quote, own_quote = shown.truth[:3]
    across = item("甲乙", (first.rect[0], first.rect[1], quote.rect[2], quote.rect[3]))
    assert first.text == "在吗" and own_quote.side == "right"
    assert refined_alone(across, shown) == []
