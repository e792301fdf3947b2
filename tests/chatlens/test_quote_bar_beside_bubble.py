"""The chat background beside a bubble is no quote bar.

Bubble rects from the pixel detectors take in the bubble's tail and start a
few pixels left of its body; the grey column there must not read as the
bar of a quote block."""
import pytest

import kestrix.chatlens as cl
from scenes import ChatScene, Quote, Text, render
from scenes.style import QUOTE_PANEL_PAD, TAIL_WIDTH


@pytest.fixture(scope="module")
def scene():
    return render(ChatScene(width=640, entries=(
        Text("left", "好的，明天上午发给你"),
        Text("left", "另外麻烦把上周的销售报表再发我一份，我要核对一下第三季度的数据"),
        Quote("left", "价格没问题，明天下单", quoted_author="王芳", quoted_text="这是最新的报价单，请确认"),
    )))


@pytest.mark.parametrize("reach_left", [0, 2, TAIL_WIDTH])
def test_only_the_quote_bubble_has_a_bar(scene, reach_left):
    bgr = scene.bgr()
    for truth in scene.truth:
        x1, y1, x2, y2 = scene.local_rect(truth)
        bar = cl._detect_quote_vertical_bar(bgr, (x1 - reach_left, y1, x2, y2))
        assert (bar is not None) is bool(truth.extras.get("quote")), (truth.text, bar)
        if bar is not None:
            # the bar, or the left edge of the quote panel round it
            assert abs(bar.bar_x_local - (truth.extras["quote_bar_x"] - scene.origin[0])) <= QUOTE_PANEL_PAD
