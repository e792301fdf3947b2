"""The OCR lines of a region and the text a bubble itself carries.  The
selections hand back the caller's own box objects, in input order."""
import pytest

from bubble_helpers import box
from kestrix import chatlens as cl

RECT = (100, 200, 300, 240)


def centred_at(y, text="字", x1=150, x2=170):
    return box(text, x1, y - 5, x2, y + 5)


@pytest.mark.parametrize("b, taken", [
    (centred_at(194), True), (box("字", 150, 188, 170, 199), False),   # cy = ry1 - 6 / - 6.5
    (centred_at(246), True), (centred_at(247), False),
    (box("字", 60, 210, 92, 220), True), (box("字", 60, 210, 91, 220), False),  # x2 = rx1 - 8 / - 9
    (box("字", 308, 210, 340, 220), True), (box("字", 309, 210, 340, 220), False),
    (box("字", 0, 210, 500, 220), True),
])
def test_boxes_in_rect_default_paddings(b, taken):
    assert (cl._boxes_in_rect([b], RECT) == [b]) is taken


def test_boxes_in_rect_keeps_the_objects_and_their_order():
    boxes = [centred_at(230, "二"), centred_at(210, "一"), centred_at(400, "远")]
    got = cl._boxes_in_rect(boxes, RECT, y_pad=0)
    assert [b.text for b in got] == ["二", "一"]
    assert got[0] is boxes[0] and got[1] is boxes[1]
    assert cl._boxes_in_rect([], RECT) == [] and cl._boxes_in_rect(None, RECT) == []


def test_zero_padding_takes_boxes_centred_on_the_edges():
    boxes = [centred_at(200), centred_at(240)]
    assert cl._boxes_in_rect(boxes, RECT, y_pad=0) == boxes


@pytest.mark.parametrize("cy, in_core", [(203, False), (204, True), (238, True), (239, False)])
def test_core_band_drops_the_margins(cy, in_core):
    b = centred_at(cy)
    assert (cl._ocr_inside_bubble_core([b], RECT) == [b]) is in_core


@pytest.mark.parametrize("b, in_core", [
    (box("12", 99, 215, 111, 225), False),     # two digits, 12 px wide, centred 5 px in: a badge
    (box("12", 114, 215, 126, 225), True),     # centred 20 px in: a reply
    (box("1234", 99, 215, 111, 225), True),
    (box("12", 90, 215, 120, 225), True),      # 30 px wide
    (box("王芳 @ 微信", 110, 215, 180, 225), False),
    (box("123 @ 微信", 110, 215, 180, 225), False),
    (box("   ", 110, 215, 180, 225), False),
    (box(None, 110, 215, 180, 225), False),
    (box("好", 140, 215, 160, 225), True),
])
def test_core_drops_badges_nicknames_and_blank_lines(b, in_core):
    got = cl._ocr_inside_bubble_core([b], RECT)
    assert (len(got) == 1 and got[0] is b) is in_core
    assert cl._rect_has_meaningful_ocr([b], RECT) is in_core


@pytest.mark.parametrize("height", [1, 3, 0, -5])
def test_flat_rects_have_no_core(height):
    b = box("好", 140, 200, 160, 201)
    assert cl._ocr_inside_bubble_core([b], (100, 200, 300, 200 + height)) == []
    assert cl._rect_has_meaningful_ocr([b], (100, 200, 300, 200 + height)) is False


def test_a_rect_four_high_keeps_lines_centred_two_below_its_top():
    assert cl._rect_has_meaningful_ocr([box("好", 140, 201, 160, 203)], (100, 200, 300, 204))
    assert not cl._rect_has_meaningful_ocr([box("好", 140, 202, 160, 203)], (100, 200, 300, 204))


def test_no_boxes_no_text():
    assert cl._ocr_inside_bubble_core([], RECT) == []
    assert cl._rect_has_meaningful_ocr([], RECT) is False
