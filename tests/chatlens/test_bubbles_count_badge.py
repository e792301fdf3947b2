"""The count badge over a media block."""
import pytest

from bubble_helpers import box
from kestrix import chatlens as cl

BLOCK = (100, 100, 300, 200)   # 200 x 100


def badge(text, cx, cy, w=20, h=20):
    return box(text, cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2)


@pytest.mark.parametrize("boxes", [None, []])
def test_no_boxes_no_badge(boxes):
    assert cl._extract_count_badge(boxes, BLOCK) is None


@pytest.mark.parametrize("b, count", [
    (badge("3", 280, 120, w=70), 3), (badge("3", 280, 120, w=71), None),
    (badge("3", 280, 120, h=35), 3), (badge("3", 280, 120, h=36), None),
    (badge("3", 96, 150), 3), (badge("3", 95, 150), None),
    (badge("3", 150, 204), 3), (badge("3", 150, 205), None),
    (badge(" 12 ", 200, 150), 12), (badge("1234", 200, 150), None),
    (badge("1a", 200, 150), None), (badge("+1", 200, 150), None), (badge("1 2", 200, 150), None),
    (badge("000", 200, 150), None),
])
def test_badge_rules(b, count):
    assert cl._extract_count_badge([b], BLOCK) == count


def test_smallest_qualifying_box_wins_then_the_first():
    assert cl._extract_count_badge([badge("5", 200, 150, 30, 30), badge("7", 250, 150, 20, 20)], BLOCK) == 7
    assert cl._extract_count_badge([badge("5", 200, 150), badge("7", 250, 150)], BLOCK) == 5
    assert cl._extract_count_badge([badge("9", 200, 150, 30, 30), badge("0", 250, 150, 10, 10)], BLOCK) is None


def test_zero_width_block_counts_as_one_pixel():
    assert cl._extract_count_badge([badge("2", 100, 150, 0.3, 0.3)], (100, 100, 100, 200)) == 2
    assert cl._extract_count_badge([badge("2", 100, 150, 1, 1)], (100, 100, 100, 200)) is None


def test_box_without_text_reads_as_empty_instead_of_raising():
    assert cl._extract_count_badge([box(None, 200, 140, 210, 150), badge("4", 250, 150)], BLOCK) == 4
