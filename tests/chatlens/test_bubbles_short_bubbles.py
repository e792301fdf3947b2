"""Short chat bubbles found by colour: light blue and green sent bubbles
over the full width, received bubbles in the left 58 % of the view."""
import pytest

from bubble_helpers import GREEN_BGR, canvas, paint
from kestrix import chatlens as cl
from scenes import render_library_scene

BLUE = (240, 200, 180)


def test_nothing_to_find():
    assert cl._detect_short_text_bubble_rects(None) == []
    assert cl._detect_short_text_bubble_rects(paint(canvas(19, 200), (0, 0, 30, 19), BLUE)) == []
    assert cl._detect_short_text_bubble_rects(paint(canvas(200, 39), (0, 0, 30, 30), BLUE)) == []
    assert cl._detect_short_text_bubble_rects(canvas(300, 300)) == []


@pytest.mark.parametrize("w, h, found", [
    (14, 14, True), (14, 13, False), (13, 20, False),
    (112, 14, True), (113, 14, False), (14, 56, True), (14, 57, False),
])
def test_size_and_aspect_bounds(w, h, found):
    img = paint(canvas(400, 400), (100, 100, 100 + w, 100 + h), BLUE)
    assert cl._detect_short_text_bubble_rects(img) == ([(100, 100, 100 + w, 100 + h)] if found else [])


@pytest.mark.parametrize("w, h, found", [(336, 50, True), (337, 50, False), (60, 220, True), (60, 221, False)])
def test_bubbles_larger_than_a_short_message_are_not_reported(w, h, found):
    img = paint(canvas(1000, 800), (10, 10, 10 + w, 10 + h), GREEN_BGR)
    assert bool(cl._detect_short_text_bubble_rects(img)) is found


@pytest.mark.parametrize("colour, found", [
    ((207, 207, 207), True),    # 90 off the background in summed channel difference
    ((207, 207, 206), False),   # 91
    ((229, 237, 237), True),    # 8
    ((230, 237, 237), False),   # 7
])
def test_received_bubbles_differ_from_the_background_by_more_than_7_up_to_90(colour, found):
    img = paint(canvas(300, 400), (20, 100, 80, 140), colour)
    assert bool(cl._detect_short_text_bubble_rects(img)) is found


def test_received_bubbles_are_cut_at_58_percent_of_the_width():
    img = paint(canvas(300, 800), (400, 100, 500, 140), (220, 220, 220))
    paint(img, (600, 200, 700, 240), (220, 220, 220))
    paint(img, (600, 250, 700, 290), GREEN_BGR)
    assert cl._detect_short_text_bubble_rects(img) == [(400, 100, 463, 140), (600, 250, 700, 290)]


def test_pale_blue_found_by_both_sent_masks_is_reported_once():
    img = paint(canvas(300, 400), (300, 100, 340, 130), (250, 230, 200))
    assert cl._detect_short_text_bubble_rects(img) == [(300, 100, 340, 130)]


def test_a_bubble_inside_another_disappears():
    img = paint(canvas(300, 400), (20, 100, 140, 160), (220, 220, 220))
    paint(img, (40, 115, 60, 135), BLUE)
    assert cl._detect_short_text_bubble_rects(img) == [(20, 100, 140, 160)]


def test_tiny_reply_bubbles_at_the_bottom_of_the_view_are_found():
    scene = render_library_scene("short_replies")
    found = cl._detect_short_text_bubble_rects(scene.bgr())
    assert found == sorted(found, key=lambda r: (r[1], r[0]))
    for t in scene.truth:
        if t.text in ("好", "嗯", "OK"):
            x1, y1, x2, y2 = t.local_rect(scene.origin)
            assert any(abs(r[0] - x1) <= 6 and abs(r[1] - y1) <= 2 and abs(r[2] - x2) <= 6 and abs(r[3] - y2) <= 2
                       for r in found), t


def test_pale_blue_enterprise_bubbles_are_found():
    scene = render_library_scene("wecom")
    found = cl._detect_short_text_bubble_rects(scene.bgr())
    (reply,) = [t for t in scene.truth if t.text == "嗯"]
    assert any(r[0] >= 580 and r[3] - r[1] >= 30 for r in found if abs(r[1] - reply.rect[1]) <= 2)


@pytest.mark.parametrize("outer, inner, expected", [
    ((0, 0, 10, 10), (1, 1, 11, 11), True),
    ((0, 0, 10, 10), (0, 0, 12, 10), False),
    ((5, 5, 8, 8), (4, 4, 9, 9), True),
    ((0, 0, 10, 10), (0, 0, 10, 10), True),
])
def test_rect_contains_with_one_pixel_of_slack(outer, inner, expected):
    assert cl._rect_contains(outer, inner) is expected


@pytest.mark.parametrize("corner", ["top-left", "top-right", "bottom-left", "bottom-right", "inside"])
def test_a_bubble_cut_by_a_narrow_gap_closes_whole_at_the_views_edges_and_a_speck_apart_is_dropped(corner):
    h, w = 300, 400
    x = {"top-left": 0, "bottom-left": 0, "inside": 150}.get(corner, w - 42)
    y = {"top-left": 0, "top-right": 0, "inside": 120}.get(corner, h - 20)
    img = paint(canvas(h, w), (x, y, x + 20, y + 20), BLUE)
    paint(img, (x + 22, y, x + 42, y + 20), BLUE)      # two columns apart: the cleaning closes them
    paint(img, (200 - x // 2, 150 - y // 3, 202 - x // 2, 152 - y // 3), BLUE)  # a speck the opening removes
    assert cl._detect_short_text_bubble_rects(img) == [(x, y, x + 42, y + 20)]


# (the block's left edge in a view 400 px wide, its fill, found): a pale
# fill centred in the view is a time row's or a notice's plate, no bubble;
# off the middle the same fill is a received bubble's, and an own bubble's
# green stays a bubble wherever it stands.
PLATES = [
    (170, (224, 224, 224), False),
    (150, (224, 224, 224), True),
    (20, (224, 224, 224), True),
    (170, GREEN_BGR, True),
]


@pytest.mark.parametrize("x1, fill, found", PLATES)
def test_a_pale_plate_centred_in_the_view_is_no_bubble(x1, fill, found):
    img = paint(canvas(300, 400), (x1, 100, x1 + 60, 124), fill)
    assert bool(cl._detect_short_text_bubble_rects(img)) is found
