"""Flat tree: which short boxes are read again, which band reading belongs
to a box, and whether it replaces the box's text."""
import pytest

import kestrix.chatlens as cl
from chat_items import box


@pytest.mark.parametrize("text, score, refine", [
    ("", 0.1, False), ("一二三四五", 0.1, False), ("@张", 0.95, False), ("@张", 0.9499, True),
    ("5", 0.1, False), ("a", 0.1, False), ("1.5", 0.1, False), ("好", 0.9599, True), ("好", 0.96, False),
    ("好的", 0.9699, True), ("好的", 0.97, False), ("好的呀", 0.8999, True), ("好的呀", 0.9, False),
    ("好的好的", 0.1, False), ("12:30", 0.1, False), ("客服@微信", 0.1, False),
])
def test_should_refine(text, score, refine):
    assert cl._flat_ocr_should_refine(box(text, 0, 0, 10, 10, score=score)) is refine


@pytest.mark.parametrize("text, fixed", [
    ("张三@", "@张三"), ("张三 @", "@张三"), ("一" * 17 + "@", "一" * 17 + "@"), (" a b ", "a b"), ("   ", ""),
    (None, ""),
])
def test_fix_at_mention_order(text, fixed):
    assert cl._fix_at_mention_ocr_order(text) == fixed


@pytest.mark.parametrize("orig, refined, prefer", [
    ("好", "", False), ("好", "好", False), ("张三", "@张三", False), ("张三", "@ 张三", False),
    ("张三", "@李四", True), ("好的呀", "好的呀啊", False), ("好的呀", "好的呀啊啊", True),
    ("好的", "好的呀", True), ("好的", "@好的", False), ("好的", None, False),
])
def test_prefer_refined(orig, refined, prefer):
    assert cl._flat_ocr_prefer_refined(orig, refined) is prefer


def reading(x1, x2, text, score=None):
    r = [[[x1, 0], [x2, 0], [x2, 20], [x1, 20]], text]
    if score is not None:
        r.append(score)
    return r


def test_nothing_to_pick():
    assert cl._flat_ocr_band_pick(None, 10) == ("", -1.0)
    assert cl._flat_ocr_band_pick([], 10) == ("", -1.0)
    assert cl._flat_ocr_band_pick([reading(0, 20, "", 0.9), reading(0, 20, None, 0.9)], 10) == ("", -1.0)


def test_nearest_then_most_confident_reading_over_the_box():
    res = [reading(0, 40, "好的", 0.8), reading(10, 30, "好", 0.7), reading(0, 40, "好啊", 0.9)]
    assert cl._flat_ocr_band_pick(res, 20) == ("好啊", 0.9)
    assert cl._flat_ocr_band_pick([reading(0, 40, "好的")], 20) == ("好的", 0.0)


def test_malformed_rows_are_skipped():
    res = [[5, "x", 0.9], [[["a", 0]], "y", 0.9], [[[]], "z"], None, [], [[[0, 0]]], reading(0, 40, "好", 0.5)]
    assert cl._flat_ocr_band_pick(res, 20) == ("好", 0.5)


def test_trailing_at_is_moved_and_ranks_first():
    res = [reading(0, 40, "好的", 0.99), reading(0, 40, "张三@", 0.5)]
    assert cl._flat_ocr_band_pick(res, 20) == ("@张三", 0.5)


# Regression: a reading that began with "@" won at any distance, so a short
# box took another bubble's text.  Only readings over the box count now.
def test_a_mention_in_another_bubble_does_not_take_the_box():
    res = [reading(0, 40, "@张", 0.9), reading(100, 140, "好的", 0.99)]
    assert cl._flat_ocr_band_pick(res, 120) == ("好的", 0.99)
    assert cl._flat_ocr_band_pick(res, 10) == ("@张", 0.9)
    assert cl._flat_ocr_band_pick([reading(0, 40, "@张", 0.9)], 60) == ("", -1.0)
    assert cl._flat_ocr_band_pick([reading(0, 40, "@张", 0.9)], 48) == ("@张", 0.9)  # within the margin
