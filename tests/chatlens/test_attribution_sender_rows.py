"""Sender rows and OCR nickname lines: row tests, attach gaps, line grouping and gaps."""
import pytest

import kestrix.chatlens as cl
from attribution_builders import box, item, needs_binding

SENDER_LINES = "the sender-line rules (bind_sender_support)"


@pytest.mark.parametrize("it, gap", [
    (item("你好", side="right"), 72),
    (item("你好", side="center"), 72),
    (item("", kind="image"), 160),
    (item("", kind="video"), 160),
    (item("[视频]", kind="media"), 160),
    (item("报价单.PDF 1.2MB"), 120),
    (item("这批货下午可以出库吗"), 88),
])
def test_attach_gap_by_side_kind_and_file_name(it, gap):
    assert cl._sender_attach_gap(it) == gap


@pytest.mark.parametrize("line_bottom, gap", [
    (104.0, -4.0),     # overlaps the bubble top by 4 px
    (104.5, None),
    (52.0, 48.0),      # the upper bound
    (51.5, None),
    (100.0, 0.0),
])
def test_line_gap_above_bubble_default_bounds(line_bottom, gap):
    line = [box("王芳@微信", 10, line_bottom - 20, 80, line_bottom - 5), box("x", 90, line_bottom - 18, 99, line_bottom)]
    assert cl._sender_line_above_bubble_gap(line, bubble_ly1=100.0) == gap


def test_line_gap_takes_the_callers_bounds_and_needs_a_line():
    line = [box("王芳@微信", 10, 20, 80, 40)]
    assert cl._sender_line_above_bubble_gap(line, bubble_ly1=95.0) is None       # 55 > 48
    assert cl._sender_line_above_bubble_gap(line, bubble_ly1=95.0, min_gap=6, max_gap=58) == 55.0
    assert cl._sender_line_above_bubble_gap(line, bubble_ly1=44.0, min_gap=6, max_gap=58) is None
    assert cl._sender_line_above_bubble_gap([], bubble_ly1=10.0) is None
    assert cl._sender_line_above_bubble_gap(None, bubble_ly1=10.0) is None
    with pytest.raises(TypeError):
        cl._sender_line_above_bubble_gap(line)


@needs_binding("_is_sender_only_item", SENDER_LINES)
@pytest.mark.parametrize("name, w, h, expected", [
    ("王芳@微信", 280, 40, True),
    ("王芳@微信", 281, 40, False),
    ("王芳@微信", 280, 41, False),
    ("@微信", 900, 300, True),           # a bare "@ 微信" row: no size limit
    ("好", 20, 20, False),
    ("报价单.pdf@微信", 100, 20, False),
])
def test_sender_only_item_size_limits(name, w, h, expected):
    assert cl._is_sender_only_item(item(name, rect=(0, 0, w, h))) is expected


@needs_binding("_is_sender_label_row", SENDER_LINES)
def test_sender_label_row_forms():
    assert cl._is_sender_label_row(item("", side="right", kind="sender"))
    assert not cl._is_sender_label_row(item("王芳@微信", side="right"))
    assert cl._is_sender_label_row(item("长长的一段并不像昵称的文字内容", rect=(0, 0, 600, 90), role="sender_label"))


@needs_binding("_cluster_ocr_lines_by_y", SENDER_LINES)
def test_lines_group_by_running_mean_of_tops():
    boxes = [box("c", 0, 117, 5, 130), box("b", 30, 108, 40, 120), box("a", 10, 100, 20, 112)]
    lines = cl._cluster_ocr_lines_by_y(boxes)
    assert [[b.text for b in line] for line in lines] == [["a", "b"], ["c"]]
    assert cl._cluster_ocr_lines_by_y([]) == []


@needs_binding("_join_sender_line_boxes", SENDER_LINES)
def test_joined_nickname_orders_boxes_left_to_right():
    assert cl._join_sender_line_boxes([box("@微信", 60, 0, 100, 20), box("ab", 0, 0, 50, 20)]) == "ab @ 微信"
