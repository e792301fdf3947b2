"""One OCR line cluster cut into the clusters of separate messages."""
import pytest

from kestrix import chatlens as cl
from quote_scene import box

H = 18  # line height


def line(text, top, x1=40, x2=260):
    return box(text, x1, top, x2, top + H)


def split_texts(lines):
    return [[b.text for b in group] for group in cl._split_cluster_for_messages(lines)]


def pair(upper, lower, gap, upper_span=(40, 260), lower_span=(40, 260)):
    return [line(upper, 100, *upper_span), line(lower, 100 + H + gap, *lower_span)]


APART = {"upper_span": (0, 100), "lower_span": (120, 200)}   # not in one wrap column


def test_short_clusters_come_back_alone():
    one = [line("你好", 100)]
    assert cl._split_cluster_for_messages(one) == [one]
    assert cl._split_cluster_for_messages([]) == [[]]


@pytest.mark.parametrize("gap, spans, joined", [
    (17, APART, False),
    (17, {}, True), (28, {}, True), (28.5, {}, False),    # one wrap column: up to 28 px
])
def test_far_lines_join_only_in_one_wrap_column(gap, spans, joined):
    assert len(split_texts(pair("今天天气不错", "明天继续加油", gap, **spans))) == (1 if joined else 2)


@pytest.mark.parametrize("gap, joined", [(24, True), (25, False)])
def test_quote_block_line_survives_24_px(gap, joined):
    assert len(split_texts(pair("今天天气不错", "项目助理：", gap, **APART))) == (1 if joined else 2)


@pytest.mark.parametrize("upper, joined", [("今天的会议我们讨论了很多事情", False), ("今天的会议我们讨论了很多事", True)])
def test_conjunction_after_a_long_group_opens_a_new_message(upper, joined):
    assert len(split_texts(pair(upper, "但是还没有结论", 26))) == (1 if joined else 2)


def test_wrapped_continuation_joins_at_any_gap():
    groups = split_texts(pair("今天的会议改到下午三点钟开始请大家", "请大家准时参加会议别迟到", 60, **APART))
    assert len(groups) == 1


@pytest.mark.parametrize("lower, gap, joined", [
    ("好", 5, False), ("好", 4, True),
    ("12:30", 9, False), ("12:30", 8, True),
    ("张三 @ 微信", -3, False),
])
def test_short_replies_times_and_nicknames_below(lower, gap, joined):
    assert len(split_texts(pair("今天下午开会", lower, gap))) == (1 if joined else 2)


@pytest.mark.parametrize("upper, joined", [("张三 @ 微信", False), ("今天下午开会", True)])
def test_mention_below_a_nickname_row_starts_a_message(upper, joined):
    assert len(split_texts(pair(upper, "@李四 看一下", 12))) == (1 if joined else 2)


def test_nickname_row_above_ends_the_group():
    assert split_texts(pair("张三 @ 微信", "今天下午开会", 2)) == [["张三 @ 微信"], ["今天下午开会"]]


@pytest.mark.parametrize("upper, lower, gap, joined", [
    ("季度报告终稿.pdf", "合同扫描件.docx", 12, False),
    ("1.2 MB", "合同扫描件.docx", 12, False),
    ("季度报告终稿.pdf", "合同扫描件.docx", 9, True),
    ("1.2 MB", "合同扫描件.docx", 9, True),
    ("今天下午开会", "记得带电脑", 12, True),
])
def test_file_lines_stay_apart(upper, lower, gap, joined):
    assert len(split_texts(pair(upper, lower, gap))) == (1 if joined else 2)


def test_lines_are_ordered_by_top_then_left_stably():
    lines = [line("丙", 100, 200, 260), line("甲", 100, 40, 100), line("乙", 100, 40, 100), line("丁", 105)]
    assert split_texts(lines) == [["甲", "乙", "丙", "丁"]]


def test_every_line_lands_in_exactly_one_cluster():
    lines = [line("张三 @ 微信", 100), line("今天下午开会", 120), line("好", 150), line("季度报告终稿.pdf", 180),
             line("1.2 MB", 200), line("合同扫描件.docx", 230)]
    groups = cl._split_cluster_for_messages(lines)
    assert [b.text for g in groups for b in g] == [b.text for b in lines]
    assert len(groups) > 3
