"""Unread badges and the selected row of the session list."""
import numpy as np
import pytest

import kestrix.chatlens as cl
from chat_items import box


@pytest.mark.parametrize("text, count", [
    ("4", 4), ("11条", 11), ("[11条]", 11), ("[11]", 11), ("[7", 7), ("7]", 7), (" 007 ", 7), ("１２", 12),
    ("99+", 99), ("+99", 99), ("+66", 66), ("+", None), ("+99+", None), ("99++", None),
    ("0", None), ("[0条]", None), ("1000", None), ("11 条", None), ("条", None), ("a1", None),
    ("", None), (None, None),
])
def test_parse_badge_count(text, count):
    assert cl._parse_badge_count(text) == count


@pytest.mark.parametrize("text, expected", [
    ("[3条] 你好 [12条] 在吗", ("你好 在吗", 12)),
    ("[0条]你好", ("你好", 0)),
    ("[1000条] 你好", ("[1000条] 你好", None)),
    ("你好   在吗", ("你好 在吗", None)),
    ("", ("", None)),
    (None, ("", None)),
])
def test_strip_unread_markers(text, expected):
    assert cl._strip_unread_markers(text) == expected


@pytest.mark.parametrize("cx, img_w, expected", [(40, 360, True), (200, 360, False), (80, 0, True), (95, 0, False)])
def test_badge_box_sits_small_in_the_avatar_column(cx, img_w, expected):
    assert cl._is_badge_num_box(box("5", cx - 10, 20, cx + 10, 38), img_w) is expected


def test_zero_is_never_a_badge_box():
    assert not cl._is_badge_num_box(box("0", 30, 20, 50, 38), 360)


def test_split_keeps_the_callers_boxes_in_order():
    b1, b2, b3 = box("项目群", 60, 10, 120, 28), box("3", 40, 5, 54, 19), box("你好", 60, 36, 100, 50)
    body, badges = cl._split_session_badge_boxes([b1, b2, b3], 360)
    assert body == [b1, b3] and badges == [b2] and badges[0] is b2
    assert cl._split_session_badge_boxes([], 360) == ([], [])


def test_a_badge_goes_to_the_first_row_that_asks_for_it():
    badge = box("5", 30, 50, 50, 70)
    used = set()
    assert cl._match_badge_to_row([badge], 40, 80, used=used) == 5
    assert used == {id(badge)}
    assert cl._match_badge_to_row([badge], 60, 100, used=used) is None


def test_equal_badges_are_told_apart_by_identity():
    a, b = box("5", 30, 50, 50, 70), box("5", 30, 50, 50, 70)
    used = set()
    assert cl._match_badge_to_row([a, b], 40, 80, used=used) == 5
    assert cl._match_badge_to_row([a, b], 40, 80, used=used) == 5
    assert used == {id(a), id(b)}


@pytest.mark.parametrize("badge_cy, attached", [(88.0, True), (88.5, False), (32.0, True), (31.5, False)])
def test_near_badge_within_eight_pixels(badge_cy, attached):
    badge = box("2", 30, badge_cy - 0.25, 50, badge_cy + 0.25)  # a sliver: never overlaps the row
    assert (cl._match_badge_to_row([badge], 40, 80, used=set()) == 2) is attached


def test_largest_overlap_wins():
    slight = box("1", 30, 79.5, 50, 95)   # overlaps 0.5 px
    near = box("2", 30, 82, 50, 86)       # apart, centre 4 px below: taken as 1.0
    deep = box("3", 30, 60, 50, 72)       # overlaps 12 px
    assert cl._match_badge_to_row([slight, near], 40, 80, used=set()) == 2
    assert cl._match_badge_to_row([slight, near, deep], 40, 80, used=set()) == 3


def tinted(b, g, r, w=360, h=100):
    img = np.zeros((h, w, 3), np.uint8)
    img[:, int(w * 0.35):int(w * 0.85)] = (b, g, r)
    return img


@pytest.mark.parametrize("bgr, y1, y2, selected", [
    (tinted(100, 150, 120), 10, 60, True),
    (tinted(100, 150, 126), 10, 60, False),
    (tinted(100, 120, 80), 10, 60, False),
    (tinted(100, 150, 120), -10, 3, False),
    (None, 10, 60, False),
    (tinted(100, 150, 120, w=7), 10, 60, False),
])
def test_selected_row_is_green_tinted(bgr, y1, y2, selected):
    assert cl._row_is_selected_green(bgr, y1, y2) is selected


def test_selected_row_columns_truncate():
    # w = 360: columns 125..305; a green column 125 alone must count.
    img = np.zeros((20, 360, 3), np.uint8)
    img[:, 125:306] = (100, 150, 120)
    assert cl._row_is_selected_green(img, 0, 20)
    img[:, 125] = 0
    assert cl._row_is_selected_green(img, 0, 20)  # still mostly green
