"""Rects of real numbers are measured as they are; an unusable rect gets a
TypeError or ValueError naming it, never a cast error."""
import math

import pytest

import kestrix.chatlens as cl
from chat_items import item


@pytest.mark.parametrize("rect, area", [
    ((0, 0, 10, 20), 200), ((0.5, 0, 10, 20.5), 194.75), ((10.0, 0, 5.0, 20), 0.0)])
def test_bbox_area_of_whole_and_real_rects(rect, area):
    got = cl._bbox_area(rect)
    assert got == area and type(got) is type(area)


@pytest.mark.parametrize("msg, sender, share, below", [
    ((10, 100.5, 200, 130), (10, 80, 100, 96.5), True, True),      # 4 px below: within the slack
    ((10, 104.0, 200, 130), (10, 80, 100, 96.5), False, True),     # 7.5 px below
    ((10.0, 90.25, 200, 110), (10, 80, 100, 96.5), True, False),   # shares the band
])
def test_sender_row_tests_take_real_rects(msg, sender, share, below):
    assert cl._rows_share_sender_line(msg, sender) is share
    assert cl._message_sits_below_sender_row(msg, sender) is below


@pytest.mark.parametrize("rect, error, words", [
    ((1, 2, 3), TypeError, "rect must be four numbers"),
    (("a", 1, 2, 3), TypeError, "rect must be four numbers"),
    ((math.nan, 0, 1, 1), ValueError, "rect must hold finite numbers"),
])
def test_unusable_rects_are_named(rect, error, words):
    with pytest.raises(error, match=words):
        cl._bbox_area(rect)


@pytest.mark.parametrize("rect", [(1e30, 0, 1, 1), (math.inf, 0, 1, 1), ("x", 0, 1, 1)])
def test_unusable_item_rect_is_named(rect):
    with pytest.raises((TypeError, ValueError), match="PseudoItem.rect"):
        cl._prune_offcolumn_message_items([item("你好", rect)], origin=(0, 0), img_w=1000)
