"""A message as tall as several ordinary ones is still one message: long
paragraphs on either side (and file cards at large display scales, see
test_filecards_scaled_scenes) outgrow the height limit that drops items a crop read made from a whole chat column, but
their rect is one bubble, crossed by no band of background."""
from __future__ import annotations

import pytest

import kestrix.chatlens as cl
from chat_items import item
from scaled_chat import analysed_scaled, render_scaled
from scenes import ChatScene, Text
from scenes.scoring import normalise_text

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
