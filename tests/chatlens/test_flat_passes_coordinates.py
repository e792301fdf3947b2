"""Flat tree: the strong sender test, centred lines, screen lines brought
into screenshot coordinates, line heights, and the body-line tests."""
import pytest

import kestrix.chatlens as cl
from chat_items import box


@pytest.mark.parametrize("text, expected", [
    ("客服@微信", True), (" 客服 @ 微信 ", True), ("", False), (None, False), ("   ", False),
    ("李强 @ 星河科技有限公司", True), ("麻烦看一下这个 @王芳", False),
    ("啊" * 44 + " @ 微信", False),  # 49 characters: left to the name tests
])
def test_at_sender_text(text, expected):
    assert cl._flat_ocr_is_at_sender_text(text) is expected


def test_normalize_sender_only_strips():
    assert cl._flat_ocr_normalize_sender("  客服 @ 微信\u3000") == "客服 @ 微信"
    assert cl._flat_ocr_normalize_sender(None) == ""


@pytest.mark.parametrize("x1, x2, w, kw, expected", [
    (170, 200, 360, {}, True), (200, 250, 360, {}, False), (42, 50, 100, {}, True), (30, 40, 100, {}, False),
    (1170, 1200, 360, {"x_origin": 1000}, True), (170, 200, 360, {"x_origin": 1000}, True),
    (170, 200, 0, {}, False), (170, 200, None, {}, False), (180, 200, 360, {"max_px": 0.0}, False),
    (460, 540, 1000, {}, True), (500, 600, 1000, {}, False),
])
def test_absolute_center(x1, x2, w, kw, expected):
    assert cl._flat_ocr_is_absolute_center(box("x", x1, 0, x2, 10), w, **kw) is expected


def lines(*spans, dy=0):
    return [box(f"l{i}", x1, 20 + 30 * i + dy, x2, 36 + 30 * i + dy) for i, (x1, x2) in enumerate(spans)]


def test_local_lines_come_back_as_the_same_list():
    given = lines((20, 380))
    for origin, size in [((500, 300), (400, 700)), ((0, 0), (400, 700)), ((500, 300), None), ((500, 300), ()),
                         ((500, 300), (0, 700))]:
        assert cl._flat_ocr_boxes_to_local(given, origin=origin, image_size=size) is given
    empty = []
    assert cl._flat_ocr_boxes_to_local(empty, origin=(5, 5), image_size=(10, 10)) is empty


def test_screen_lines_become_local():
    given = lines((520, 880), dy=300)
    got = cl._flat_ocr_boxes_to_local(given, origin=(500, 300), image_size=(400, 700))
    assert [(b.x1, b.y1, b.x2, b.y2) for b in got] == [(20.0, 20.0, 380.0, 36.0)]
    assert got[0].text == given[0].text and got[0].score == given[0].score
    assert given[0].x1 == 520  # the caller's boxes are untouched


# Regression: a small x origin took local lines for screen lines and moved
# them (origin (0, 200) shifted every line 200 px up).  Both axes decide now.
@pytest.mark.parametrize("origin, spans, dy, moved", [
    ((0, 200), [(30, 300)], 0, False),        # local: fits the image, not its place on screen
    ((0, 200), [(30, 300)], 700, True),       # below the image's own height: screen lines
    ((5, 0), [(2, 300)], 0, False),
    ((5, 0), [(30, 300)], 0, False),          # fits both: kept local
    ((500, 300), [(20, 380)], 0, False),
    ((500, 300), [(520, 880)], 300, True),
])
def test_both_axes_decide_whether_lines_are_screen_lines(origin, spans, dy, moved):
    given = lines(*spans, dy=dy)
    got = cl._flat_ocr_boxes_to_local(given, origin=origin, image_size=(400, 700))
    assert (got is not given) is moved
    if moved:
        assert got[0].y1 == given[0].y1 - origin[1] and got[0].x1 == given[0].x1 - origin[0]


@pytest.mark.parametrize("y1, y2, h", [(10, 30, 20.0), (30, 10, 0.0), (5, 5, 0.0)])
def test_box_height(y1, y2, h):
    assert cl._flat_ocr_box_height(box("x", 0, y1, 10, y2)) == h


NICK = box("王芳", 100, 100, 160, 120)  # 20 px high


@pytest.mark.parametrize("h, sender, tiny", [
    (0, None, True), (-3, NICK, True), (12.9, None, True), (13.0, None, False),
    (14.3, NICK, True), (14.4, NICK, False), (13.0, box("n", 0, 0, 10, 13.9), False),
])
def test_tiny_body_box(h, sender, tiny):
    b = box("x", 0, 200, 10, 200 + h)
    assert cl._flat_ocr_is_tiny_body_box(b, sender) is tiny


def test_tiny_body_box_takes_one_or_two_positional_arguments():
    assert cl._flat_ocr_is_tiny_body_box(box("x", 0, 0, 10, 5))
    with pytest.raises(TypeError):
        cl._flat_ocr_is_left_bubble_text(box("x", 0, 0, 10, 5))


@pytest.mark.parametrize("nick, x1, y1, expected", [
    (NICK, 110, 120, True), (NICK, 110, 148, False), (NICK, 110, 119, False),
    (box("n", 100, 100, 190, 120), 72, 125, True), (box("n", 100, 100, 191, 120), 92, 125, True),
    (box("n", 100, 100, 191, 120), 91.5, 125, False), (NICK, 148, 125, True), (None, 110, 125, False),
])
def test_left_bubble_text(nick, x1, y1, expected):
    assert cl._flat_ocr_is_left_bubble_text(box("x", x1, y1, x1 + 80, y1 + 18), nick) is expected


@pytest.mark.parametrize("gap, dx, kw, expected", [
    (-4, 0, {}, True), (-4.5, 0, {}, False), (22, 48, {}, True), (22.5, 0, {}, False), (28, 0, {"max_gap": 28.0}, True),
    (5, 48.5, {}, False),
])
def test_line_continuation(gap, dx, kw, expected):
    prev = box("a", 100, 100, 200, 120)
    cur = box("b", 100 + dx, 120 + gap, 200, 140 + gap)
    assert cl._flat_ocr_is_line_continuation(prev, cur, **kw) is expected


def rows(*xs, role="message"):
    return [(box(f"r{i}", x, 130 + 20 * i, x + 50, 146 + 20 * i), f"r{i}", role) for i, x in enumerate(xs)]


@pytest.mark.parametrize("content, expected", [
    (rows(172), True), (rows(171.9, 200, 200), False), (rows(172, 200), True),
    (rows(200, role="time"), False), ([], False),
])
def test_rows_far_right_of_sender(content, expected):
    assert cl._flat_ocr_rows_far_right_of_sender(NICK, content) is expected
    assert cl._flat_ocr_rows_far_right_of_sender(None, content) is False
