"""The three-column chat layout: column limits, sides, height limits, overlaps."""
import pytest

import kestrix.chatlens as cl
from chat_items import box


@pytest.mark.parametrize("w, left, right, band", [
    (1000, 50.0, 870.0, 200.0), (400, 28.0, 348.0, 80.0), (150, 28.0, 130.5, 36.0), (0, 28.0, 0.0, 36.0),
    (-10, 28.0, -10.0, 36.0),
])
def test_column_limits(w, left, right, band):
    assert cl._chat_left_edge_max(w) == pytest.approx(left)
    assert cl._chat_right_edge_min(w) == pytest.approx(right)
    assert cl._chat_center_half_band(w) == pytest.approx(band)
    assert cl._left_message_edge_max(w) == pytest.approx(w * 0.4)


def test_column_tests_are_inclusive():
    assert cl._is_at_left_message_column(50.0, 999.0, 1000)
    assert not cl._is_at_left_message_column(50.5, 60.0, 1000)
    assert cl._is_at_right_message_column(0.0, 870.0, 1000)
    assert not cl._is_at_right_message_column(0.0, 869.5, 1000)
    assert cl._is_at_center_message_column(700.0, 1000) and not cl._is_at_center_message_column(700.5, 1000)
    assert cl._is_mid_zone_not_chat_column(760, 800, 1000)
    assert not cl._is_mid_zone_not_chat_column(400, 600, 1000)


@pytest.mark.parametrize("lx1, lx2, kind, side", [
    (10, 990, "image", "left"), (10, 990, "message", "left"), (10, 990, "voice", "center"),
    (600, 880, "image", "right"), (300, 700, "image", "left"), (300, 700, "video", "left"),
    (760, 800, "voice", "right"), (100, 200, "voice", "left"), (300, 700, "voice", "center"),
    (900, 990, "time", ""), (10, 40, "system", "center"), (600, 880, "message", "right"),
    (200, 260, "sender", "left"), (60, 300, "message", "left"),
])
def test_sides(lx1, lx2, kind, side):
    assert cl._layout_side_from_local(lx1, lx2, 1000, kind=kind) == side


def test_side_defaults_to_message_and_rect_form_uses_the_origin():
    assert cl._layout_side_from_local(10, 990, 1000) == "left"
    assert cl._layout_side_from_rect((610, 0, 890, 30), (10.9, 5), 1000, kind="image") == "right"
    assert cl._layout_side_from_rect((610, 0, 890, 30), (10.9, 5), 1000) == "right"


def test_rect_to_local_truncates_the_origin():
    assert cl._rect_to_local((110, 220, 130, 240), (10.7, 20.2)) == (100.0, 200.0, 120.0, 220.0)


@pytest.mark.parametrize("x1, cx, w, left", [
    (60.0, 100, 1000, True), (61, 479, 1000, True), (61, 480, 1000, False), (0, 0, 0, False), (-10, -1, 0, True),
])
def test_ocr_line_in_left_column(x1, cx, w, left):
    b = box("t", x1, 0, 2 * cx - x1, 10)
    assert cl._ocr_box_in_left_column(b, w) is left


@pytest.mark.parametrize("h, blob, image", [(800, 280, 720), (2000, 560, 1800), (100, 280, 280)])
def test_height_limits(h, blob, image):
    assert cl._max_message_blob_height(h) == blob
    assert cl._max_chat_image_height(h) == image


@pytest.mark.parametrize("a, b, iou", [
    ((0, 0, 10, 10), (10, 0, 20, 10), 0.0), ((0, 0, 10, 10), (5, 0, 15, 10), 50 / 150),
    ((0, 0, 0, 0), (0, 0, 0, 0), 0.0), ((0, 0, 10, 10), (0, 0, 10, 10), 1.0),
])
def test_rect_iou(a, b, iou):
    assert cl._rect_iou_t(a, b) == pytest.approx(iou)


def test_overlap_with_image_like_rects():
    pic = (100, 100, 300, 300)
    assert cl._rect_overlaps_image_like((99, 99, 301, 301), [pic])       # one pixel out: still inside
    assert cl._rect_overlaps_image_like((50, 50, 400, 400), [pic])       # holds the picture
    assert not cl._rect_overlaps_image_like((250, 250, 400, 400), [pic])  # small overlap
    assert cl._rect_overlaps_image_like((250, 250, 400, 400), [pic], min_iou=0.04)
    assert not cl._rect_overlaps_image_like((0, 0, 10, 10), [])


def test_allowed_blob_height():
    tall = (100, 100, 300, 500)
    assert not cl._allowed_blob_height(tall, max_blob_h=280, max_image_h=720, image_like=[])
    assert cl._allowed_blob_height(tall, max_blob_h=280, max_image_h=720, image_like=[(100, 100, 300, 500)])
    assert cl._allowed_blob_height((0, 0, 10, 280), max_blob_h=280, max_image_h=720, image_like=[])
