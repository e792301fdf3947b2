"""OCR lines grouped into vertical clusters; cluster text, bounding box, screen rects."""
import itertools

import pytest

import kestrix.chatlens as cl
from chat_items import box


def texts(clusters):
    return [[b.text for b in c] for c in clusters]


def below(prev, text, gap, height=20, x1=10, x2=200):
    """A line `gap` px below the bottom of `prev`."""
    y1 = prev.y2 + gap
    return box(text, x1, y1, x2, y1 + height)


def test_empty_and_single():
    assert cl._cluster_by_y([], 10.0) == []
    only = box("a", 0, 0, 10, 10)
    assert texts(cl._cluster_by_y([only], 10.0)) == [["a"]]


def test_input_order_does_not_matter():
    lines = [box("one", 10, 0, 200, 20), box("two", 10, 25, 200, 45), box("three", 10, 80, 200, 100)]
    for perm in itertools.permutations(lines):
        assert texts(cl._cluster_by_y(list(perm), 10.0)) == [["one", "two"], ["three"]]


def test_equal_keys_keep_input_order():
    a, b = box("a", 10, 0, 100, 20), box("b", 10, 0, 100, 20)
    assert texts(cl._cluster_by_y([b, a], 10.0)) == [["b", "a"]]


@pytest.mark.parametrize("gap, together", [(10.0, True), (10.5, False), (-5.0, True)])
def test_merge_gap_is_inclusive(gap, together):
    first = box("你好啊", 10, 0, 200, 20)
    second = below(first, "今天天气不错", gap)
    got = texts(cl._cluster_by_y([first, second], 10.0))
    assert got == ([["你好啊", "今天天气不错"]] if together else [["你好啊"], ["今天天气不错"]])


@pytest.mark.parametrize("gap, clusters", [(9.0, 2), (8.0, 1)])
def test_line_below_a_nickname_row(gap, clusters):
    nick = box("张三 @ 微信", 10, 0, 200, 20)
    text = below(nick, "今天开会", gap)
    assert len(cl._cluster_by_y([nick, text], 30.0)) == clusters


def test_nickname_row_below_text_starts_its_own_cluster():
    text = box("今天开会", 10, 0, 200, 20)
    nick = below(text, "张三 @ 微信", 2)
    assert texts(cl._cluster_by_y([text, nick], 30.0)) == [["今天开会"], ["张三 @ 微信"]]


def test_at_label_is_no_nickname_row_by_the_label_test():
    # "@张三(销售)" has a label's shape but starts with "@".
    text = box("今天开会", 10, 0, 200, 20)
    at_label = below(text, "@张三（销售部）", 2)
    assert texts(cl._cluster_by_y([text, at_label], 30.0)) == [["今天开会", "@张三（销售部）"]]


@pytest.mark.parametrize("above, gap, split", [
    ("测" * 21, 19, True),
    ("测" * 21, 18, False),
    ("测" * 20, 19, False),
    ("在吗？", 19, True),
    ("在吗?", 19, True),
])
def test_standalone_at_message_after_a_question_or_long_text(above, gap, split):
    first = box(above, 10, 0, 400, 20)
    at_line = below(first, "@李四", gap)
    assert len(cl._cluster_by_y([first, at_line], 40.0)) == (2 if split else 1)


def test_at_line_holding_the_marker_never_splits_by_the_at_rule():
    first = box("在吗？", 10, 0, 400, 20)
    at_line = below(first, "@李四微信", 25)
    assert len(cl._cluster_by_y([first, at_line], 40.0)) == 1


def test_join_cluster_text():
    lines = [box(" a ", 0, 0, 1, 1), box("", 0, 2, 1, 3), box("b", 0, 4, 1, 5)]
    assert cl._join_cluster_text(lines) == "a b"
    assert cl._join_cluster_text([box("  ", 0, 0, 1, 1)]) == ""
    assert cl._join_cluster_text([]) == ""


def test_join_cluster_text_rebuilds_a_file_card():
    lines = [box("key.tx", 0, 0, 1, 1), box("29B", 0, 2, 1, 3), box("key.txt", 0, 4, 1, 5)]
    assert cl._join_cluster_text(lines) == "key.txt 29B"
    assert cl._join_cluster_text([box("report", 0, 0, 1, 1), box("29B", 0, 2, 1, 3)]) == "report 29B"


def test_cluster_bbox():
    c = [box("a", 5.5, 10, 20, 30.25), box("b", 1, 12, 40.5, 20)]
    assert cl._cluster_bbox(c) == (1.0, 10.0, 40.5, 30.25)
    with pytest.raises(ValueError):
        cl._cluster_bbox([])


@pytest.mark.parametrize("args, expected", [
    ((10.5, 11.5, 20.5, 21.5, (100, 200)), (110, 212, 120, 222)),
    ((0.4, 0.6, 3.0, 4.0, (100.9, 200.9)), (100, 201, 103, 204)),
    ((-0.5, -1.5, 2, 3, (-10.7, 0)), (-10, -2, -8, 3)),
])
def test_screen_rects(args, expected):
    got = cl._to_abs_rect(*args)
    assert got == expected and all(type(v) is int for v in got)
