"""Rects of real numbers are measured as they are; an unusable rect gets a
TypeError or ValueError naming it, never a cast error."""
import math
from decimal import Decimal
from fractions import Fraction

import numpy as np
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


# Item rects and whole-pixel rect arguments take any real number; the
# analyser works in whole pixels, truncating toward zero as int() does.
REAL_RECTS = [
    ((20.7, 100.2, 200.5, 140.9), (20, 100, 200, 140)),
    ((np.float32(-1.5), np.int64(2), np.float64(3.99), np.int32(30)), (-1, 2, 3, 30)),
    ((True, Fraction(7, 2), Decimal("10.5"), 2**31 - 1), (1, 3, 10, 2**31 - 1)),
]


@pytest.mark.parametrize("rect, pixels", REAL_RECTS)
def test_item_rects_of_real_numbers_are_whole_pixels(rect, pixels):
    it = item("你好", rect)
    assert cl._item_height(it) == pixels[3] - pixels[1]
    assert f"Rect=({','.join(map(str, pixels))})" in cl.format_pseudo_tree([it], mode="message",
                                                                            list_rect=(0, 0, 800, 600))
    (kept,) = cl._prune_offcolumn_message_items([it], origin=(0, 0), img_w=100)   # 0..5 px: the left column
    assert kept.rect == pixels and it.rect == rect


@pytest.mark.parametrize("rect, pixels", REAL_RECTS)
def test_whole_pixel_rect_arguments_take_real_numbers(rect, pixels):
    assert cl._merge_rects([rect]) == [pixels]


@pytest.mark.parametrize("rect, origin, local, side", [
    ((40.5, 0, 300.25, 30), (20.9, 5), (20.5, -5.0, 280.25, 25.0), "left"),    # the origin truncated, as int()
    ((50.5, 0, 900, 30), (0, 0), (50.5, 0.0, 900.0, 30.0), "right"),         # past the 50 px left column
    ((50, 0, 900, 30), (0, 0), (50.0, 0.0, 900.0, 30.0), "left"),
])
def test_rect_arithmetic_keeps_fractions(rect, origin, local, side):
    # A picture spanning both columns is on the left when it starts in it.
    assert cl._rect_to_local(rect, origin) == local
    assert cl._layout_side_from_rect(rect, origin, 1000, kind="image") == side


@pytest.mark.parametrize("value, error", [
    (math.nan, ValueError), (math.inf, ValueError), (-math.inf, ValueError), (1e30, ValueError),
    (2**31, ValueError), (-2**31 - 1, ValueError), ("1", TypeError), (1j, TypeError), (None, TypeError),
])
def test_unusable_coordinates_are_refused_naming_the_argument(value, error):
    with pytest.raises(error, match=r"_merge_rects\(\) parameter 'rects'"):
        cl._merge_rects([(value, 0, 1, 1)])
    with pytest.raises(error, match=r"parameter 'it'.*PseudoItem\.rect"):
        cl._item_height(item("你好", (0, value, 1, 1)))
