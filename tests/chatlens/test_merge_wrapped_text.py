"""Wrapped-line text tests and line geometry: long bodies and addresses, two
OCR readings of one text, continuation lines, their join, wrap columns,
horizontal overlap and the one-line bubble shape."""
import pytest

from kestrix import chatlens as cl
from quote_scene import box, item


@pytest.mark.parametrize("text, want", [
    ("省市区县路号楼座园街道", False),          # 11 characters, all address words
    ("我在人民路等你好不好呀", False),          # 11 characters
    ("我在人民路等你好不好呀啊", True),         # 12 with 路
    ("房间8栋里面的东西很多吗", True),          # building number
    ("一" * 19, False),
    ("一" * 20, True),
    (None, False),
])
def test_looks_like_address_or_long_body(text, want):
    assert cl._looks_like_address_or_long_body(text) is want


@pytest.mark.parametrize("a, b, want", [
    ("好的", "好的呀", True),                             # containment
    ("一二三四五", "一二三四六", False),                   # shorter than 6
    ("一二三四五六七八", "一二三四五甲乙丙", True),        # prefix 5 >= 8 - 3
    ("一二三四五六七八九十一二三四", "一甲乙四五六七八九十一二三四", True),  # 12 of 14 positions
    ("甲二三四五六七八九十一", "乙二三四五六七八九十一", False),  # 11 long, first differs
    ("一二三四五六甲乙丙丁", "一二三四五六子丑寅卯辰巳午未", True),   # prefix 6, lengths 4 apart
    ("一二三四五六甲乙丙丁", "一二三四五六子丑寅卯辰巳午未申", False),  # 5 apart, prefix below n - 3
    ("", "好的", False),
    (None, None, False),
])
def test_names_are_fuzzy_ocr_dup(a, b, want):
    assert cl._names_are_fuzzy_ocr_dup(a, b) is want
    assert cl._names_are_fuzzy_ocr_dup(b, a) is want


ADDRESS_15 = "广东省深圳市南山区科技园路一号"


@pytest.mark.parametrize("prev, cur, want", [
    (ADDRESS_15, "A", True),
    ("我们一起去吃饭好吗", "A", False),                       # prev of 9 characters
    (ADDRESS_15, "好的", True),                              # step 3 said true before the short-reply test
    ("今天的会议改到下午三点钟开始了", "好的", False),       # 15 characters: no long body, then a short reply
    ("今天的会议改到下午三点钟开始请大家。", "请大家准时参加会议别迟到", False),
    ("今天的会议改到下午三点钟开始请大家", "请大家准时参加会议别迟到", True),
    (ADDRESS_15, "店长：", False),                           # a quote-block line
    ("", "A", False),
])
def test_looks_like_wrapped_line_continuation(prev, cur, want):
    assert cl._looks_like_wrapped_line_continuation(prev, cur) is want


@pytest.mark.parametrize("prev, cur, want", [
    ("某省某市某区某某路88号", "A", "某省某市某区某某路88号A"),
    ("第一行很长的文字内容", "第二行的文字", "第一行很长的文字内容 第二行的文字"),
    ("第一行很长的文字内容", "第二行", "第一行很长的文字内容第二行"),
    ("abc", "", "abc"),
    ("", "", ""),
    ("同一句话", "同一句话", "同一句话"),
    ("你好 ", "你好啊朋友们", "你好啊朋友们"),
    ("今天下午三点开会具休", "今天下午三点开会具体的", "今天下午三点开会具体的"),   # OCR duplicates: the better one
])
def test_join_wrapped_message_names(prev, cur, want):
    assert cl._join_wrapped_message_names(prev, cur) == want


@pytest.mark.parametrize("upper, lower, want", [
    ((0, 100), (90, 300), True),     # ratio 0.1, but starts within 8 px of the end
    ((0, 100), (105, 200), True),
    ((0, 100), (120, 200), False),
    ((0, 100), (50, 60), True),
])
def test_ocr_boxes_same_wrap_column(upper, lower, want):
    a = box("a", upper[0], 0, upper[1], 20)
    b = box("b", lower[0], 30, lower[1], 50)
    assert cl._ocr_boxes_same_wrap_column(a, b) is want


@pytest.mark.parametrize("a, b, want", [
    ((100, 400), (380, 600), True),   # 20 / 220
    ((100, 400), (390, 600), False),  # 10 / 210
    ((100, 400), (400, 600), False),  # touching
    ((100, 400), (100, 400), True),
])
def test_bubble_line_x_overlap(a, b, want):
    assert cl._bubble_line_x_overlap(item("a", (a[0], 0, a[1], 20)), item("b", (b[0], 30, b[1], 50))) is want


@pytest.mark.parametrize("bw, bh, want", [
    (160, 40, True), (100, 40, False), (280, 56, True), (280, 57, False), (0, 20, False), (100, -1, False)])
def test_is_text_line_bubble_shape(bw, bh, want):
    assert cl._is_text_line_bubble_shape(bw, bh) is want
