"""OCR rows to OcrBox lines: accepted shapes, skipped rows, order."""
import math

import numpy as np
import pytest

import kestrix.chatlens as cl

QUAD = [[0, 0], [100, 0], [100, 40], [0, 40]]


def parse_one(row):
    boxes = cl.parse_rapidocr_result([row])
    assert len(boxes) <= 1
    return boxes[0] if boxes else None


@pytest.mark.parametrize("result", [None, [], (), "text", {"a": 1}, 0])
def test_nothing_usable_gives_an_empty_list(result):
    assert cl.parse_rapidocr_result(result) == []


@pytest.mark.parametrize("row, text, score", [
    ([QUAD, "abc"], "abc", 0.0),
    ([QUAD, " abc ", 0.5], "abc", 0.5),
    ([QUAD, "abc", "0.95"], "abc", 0.0),
    ([QUAD, "abc", True], "abc", 1.0),
    ([QUAD, "abc", None], "abc", 0.0),
    ([QUAD, "abc", 1], "abc", 1.0),
    ([QUAD, 123, 0.5], "123", 0.5),
    ((QUAD, "\u3000abc\xa0", 0.25, "extra"), "abc", 0.25),
])
def test_text_and_score_of_a_row(row, text, score):
    b = parse_one(row)
    assert (b.text, b.score) == (text, score)
    assert type(b.score) is float


@pytest.mark.parametrize("score", [np.float32(0.75), np.float64(0.75), np.int64(1), np.float16(0.75)])
def test_numpy_scalar_scores_are_numbers(score):
    b = parse_one([QUAD, "abc", score])
    assert b.score == pytest.approx(float(score))


@pytest.mark.parametrize("row", [
    [QUAD, "  "], [QUAD, None], [QUAD], "abc", None, 5,
    [[], "abc", 0.9],                                    # no points
    [[[0, 0], [1], [2, 2]], "abc", 0.9],                 # a point of one element
    [[[0, 0], ["a", 1], [2, 2]], "abc", 0.9],            # a coordinate that is no number
    [[[0, 0], ["nan", 1], [2, 2]], "abc", 0.9],          # non-finite coordinates fail
    [[[0, 0], [float("inf"), 1]], "abc", 0.9],
    [[[0, 0], [1, float("nan")]], "abc", 0.9],
    [[[0, 0], [1, "-inf"]], "abc", 0.9],
    [5, "abc", 0.9],                                     # points not iterable
])
def test_unusable_rows_are_dropped_whole(row):
    assert cl.parse_rapidocr_result([row, [QUAD, "kept", 0.5]])[0].text == "kept"
    assert len(cl.parse_rapidocr_result([row, [QUAD, "kept", 0.5]])) == 1


def test_points_accept_numeric_text_and_extra_elements():
    b = parse_one([[["10", " 20 "], ["30", "40"]], "t", 0.9])
    assert (b.x1, b.y1, b.x2, b.y2) == (10.0, 20.0, 30.0, 40.0)
    b = parse_one([[[5, 6, 99], [1, 2, 99], [7, 8, -50]], "t", 0.9])
    assert (b.x1, b.y1, b.x2, b.y2) == (1.0, 2.0, 7.0, 8.0)


def test_one_point_gives_an_empty_box():
    b = parse_one([[[3, 4]], "t", 0.9])
    assert (b.x1, b.y1, b.x2, b.y2, b.w, b.h) == (3.0, 4.0, 3.0, 4.0, 0.0, 0.0)


def test_numpy_arrays_of_points_are_read():
    pts = np.array(QUAD, dtype=np.float32)
    b = parse_one([pts, "abc", np.float32(0.5)])
    assert (b.x1, b.y1, b.x2, b.y2) == (0.0, 0.0, 100.0, 40.0)


def test_order_is_by_centre_then_left_stably():
    tall = [[[0, 0], [100, 40]], "tall", 0.9]      # centre 20
    short = [[[0, 10], [100, 20]], "short", 0.9]   # centre 15
    right = [[[50, 10], [60, 20]], "right", 0.9]
    twin = [[[0, 10], [100, 20]], "twin", 0.9]
    got = cl.parse_rapidocr_result([tall, right, short, twin])
    assert [b.text for b in got] == ["short", "twin", "right", "tall"]


def test_input_is_not_modified():
    rows = [[QUAD, " abc ", 0.5]]
    cl.parse_rapidocr_result(rows)
    assert rows == [[QUAD, " abc ", 0.5]]


def test_real_engine_rows_parse(ocr_engine):
    from PIL import Image, ImageDraw, ImageFont
    img = Image.new("RGB", (420, 120), "white")
    draw = ImageDraw.Draw(img)
    font = ImageFont.truetype("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 22)
    draw.text((10, 10), "张三 @ 微信", fill=(0, 0, 0), font=font)
    draw.text((10, 60), "今天下午三点开会", fill=(0, 0, 0), font=font)
    rows, _elapsed = ocr_engine(np.array(img))
    boxes = cl.parse_rapidocr_result(rows)
    assert [b.text.replace(" ", "") for b in boxes] == ["张三@微信", "今天下午三点开会"]
    for b in boxes:
        assert 0.0 < b.score <= 1.0 and b.x1 < b.x2 and b.y1 < b.y2
        assert all(math.isfinite(v) for v in (b.x1, b.y1, b.x2, b.y2))
