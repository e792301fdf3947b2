"""Crop OCR with a scripted engine: what is cut out, how much it is
enlarged, what the engine is handed, how its rows come back, and exactly
how many engine calls a reading costs."""
import numpy as np
import pytest

from bubble_helpers import ScriptedEngine, canvas, paint, row
from kestrix import chatlens as cl


@pytest.fixture
def img():
    return canvas(100, 100)


@pytest.mark.parametrize("rect, scale, shape", [
    ((-5, -5, 40, 30), None, (105, 140)),     # clipped to 40 x 30, longest side 40: 3.5 times
    ((0, 0, 40, 20), None, (70, 140)),        # 40 x 20: 3.5 times
    ((0, 0, 28, 28), None, (126, 126)),       # 28 x 28: 4.5 times
    ((0, 0, 8, 8), None, (36, 36)),           # the smallest crop read
    ((0, 0, 41, 10), None, (20, 82)),         # longest side 41: 2.0 times
    ((0, 0, 20, 20), 2.0, (40, 40)),          # a given scale is used exactly
    ((10.9, 10.2, 30.7, 30.99), 1.0, (20, 20)),  # values truncated toward zero
])
def test_crop_is_clipped_and_enlarged_by_its_size(img, rect, scale, shape):
    eng = ScriptedEngine([row("字")])
    assert cl._ocr_crop_text(img, rect, scale=scale, ocr_engine=eng) == "字"
    assert eng.calls == 1
    assert eng.images[0].shape == shape + (3,)


@pytest.mark.parametrize("rect", [(95, 10, 140, 60), (0, 0, 40, 7), (0, 0, 7, 40), (200, 200, 260, 260)])
def test_crops_under_eight_pixels_are_not_read(img, rect):
    eng = ScriptedEngine([row("字")])
    assert cl._ocr_crop_text(img, rect, ocr_engine=eng) == ""
    assert cl._ocr_crop_boxes(img, rect, ocr_engine=eng) == []
    assert eng.calls == 0


def test_no_image_reads_nothing():
    eng = ScriptedEngine([row("字")])
    assert cl._ocr_crop_text(None, (0, 0, 40, 40), ocr_engine=eng) == ""
    assert cl._ocr_crop_boxes(None, (0, 0, 40, 40), ocr_engine=eng) == []
    assert eng.calls == 0


def test_engine_gets_the_crop_in_red_green_blue_order(img):
    paint(img, (0, 0, 40, 40), (10, 20, 30))
    eng = ScriptedEngine([row("字")])
    cl._ocr_crop_text(img, (0, 0, 40, 40), scale=1.0, ocr_engine=eng)
    seen = eng.images[0]
    assert seen.dtype == np.uint8
    assert tuple(seen[5, 5]) == (30, 20, 10)
    assert tuple(img[5, 5]) == (10, 20, 30)  # the screenshot itself is untouched


def test_rows_are_joined_in_engine_order_and_blank_rows_add_nothing(img):
    rows = [row("  你好 "), [[[0, 0]], None, 0.9], row(""), row("   "), row("世界", y1=0), []]
    eng = ScriptedEngine(rows)
    assert cl._ocr_crop_text(img, (0, 0, 60, 60), ocr_engine=eng) == "你好 世界"


@pytest.mark.parametrize("reply", [
    RuntimeError("engine broke"),
    "not a pair",
    (None, 0.1),
    ([], 0.1),
    ([row("字")], 0.1, "extra"),
])
def test_engine_failures_and_empty_results_read_as_empty(img, reply):
    eng = ScriptedEngine(reply)
    assert cl._ocr_crop_text(img, (0, 0, 60, 60), ocr_engine=eng) == ""
    assert cl._ocr_crop_boxes(img, (0, 0, 60, 60), ocr_engine=eng) == []


@pytest.mark.parametrize("second, expected", [([row("好")], "好"), ([row("区")], "对"), ([], "对")])
def test_misread_reply_is_read_once_more_at_four_and_a_half(img, second, expected):
    eng = ScriptedEngine([row("区")], second)
    assert cl._ocr_crop_text(img, (0, 0, 60, 60), ocr_engine=eng) == expected
    assert eng.calls == 2
    assert eng.images[1].shape == (270, 270, 3)


def test_misread_reply_with_a_given_scale_is_fixed_without_a_retry(img):
    eng = ScriptedEngine([row("区")], [row("好")])
    assert cl._ocr_crop_text(img, (0, 0, 60, 60), scale=2.0, ocr_engine=eng) == "对"
    assert eng.calls == 1


@pytest.mark.parametrize("reading", ["嗯", "好", "OK"])
def test_valid_readings_cost_one_call(img, reading):
    eng = ScriptedEngine([row(reading)])
    assert cl._ocr_crop_text(img, (0, 0, 60, 60), ocr_engine=eng) == reading
    assert eng.calls == 1


def test_boxes_map_back_to_screenshot_pixels_sorted_by_top_then_left():
    big = canvas(400, 400)
    eng = ScriptedEngine([
        row("下", 30, 90, 60, 120),
        row("右", 90, 60, 120, 90),
        row("左", 30, 60, 60, 90, score=True),
        [[[0, 0], [1, 1]], "无分", "high"],
        [[[0, "x"], [3, 3]], "坏点", 0.9],
        [7, "不是点", 0.9],
        "not a row",
    ])
    boxes = cl._ocr_crop_boxes(big, (100, 200, 300, 300), scale=3.0, ocr_engine=eng)
    assert [b.text for b in boxes] == ["无分", "左", "右", "下"]
    assert [(b.x1, b.y1, b.x2, b.y2) for b in boxes] == [
        (100.0, 200.0, 100 + 1 / 3, 200 + 1 / 3), (110.0, 220.0, 120.0, 230.0),
        (130.0, 220.0, 140.0, 230.0), (110.0, 230.0, 120.0, 240.0)]
    assert [b.score for b in boxes] == [0.0, 1.0, 0.95, 0.95]


def test_boxes_without_scale_use_two_even_for_a_tiny_crop():
    big = canvas(400, 400)
    eng = ScriptedEngine([row("好", 30, 60, 40, 70)])
    (b,) = cl._ocr_crop_boxes(big, (100, 200, 120, 220), ocr_engine=eng)
    assert (b.x1, b.y1) == (115.0, 230.0)
    assert eng.images[0].shape == (40, 40, 3)


@pytest.mark.parametrize("scale", [0.0, -1.0])
def test_a_scale_that_is_not_positive_is_refused(img, scale):
    with pytest.raises(ValueError, match="scale"):
        cl._ocr_crop_text(img, (0, 0, 60, 60), scale=scale, ocr_engine=ScriptedEngine())


def test_options_are_keyword_only(img):
    with pytest.raises(TypeError):
        cl._ocr_crop_text(img, (0, 0, 60, 60), 2.0)


class TestSharedEngine:
    def test_module_engine_reads_when_none_is_given(self, img, monkeypatch):
        eng = ScriptedEngine([row("好")])
        monkeypatch.setattr(cl, "_crop_ocr_engine", eng)
        assert cl._ocr_crop_text(img, (0, 0, 60, 60)) == "好"
        assert cl._ocr_crop_boxes(img, (0, 0, 60, 60))[0].text == "好"
        assert eng.calls == 2

    def test_after_a_failed_creation_only_given_engines_read(self, img, monkeypatch):
        monkeypatch.setattr(cl, "_crop_ocr_engine", False)
        assert cl._get_crop_ocr_engine() is None
        assert cl._ocr_crop_text(img, (0, 0, 60, 60)) == ""
        assert cl._ocr_crop_text(img, (0, 0, 60, 60), ocr_engine=ScriptedEngine([row("嗯")])) == "嗯"
        assert cl._crop_ocr_engine is False

    def test_retry_uses_the_module_engine_again(self, img, monkeypatch):
        eng = ScriptedEngine([row("区")], [row("是")])
        monkeypatch.setattr(cl, "_crop_ocr_engine", eng)
        assert cl._ocr_crop_text(img, (0, 0, 60, 60)) == "是"
        assert eng.calls == 2


# A crop reaching the view's bottom edge (the image is 100 rows high), read
# at scale 2.0: rows in the enlarged crop's pixels.  The bubble's last line
# shows only its upper part there; its box runs into the edge and is lower
# than the whole lines above it.  A crop's margin inside the view cuts the
# lines of its neighbours the same way.
@pytest.mark.parametrize("crop, rows, text", [
    # the cut last line is left out
    ((0, 60, 100, 100), [row("第一行", 0, 4, 160, 36), row("第二行", 0, 52, 160, 80)], "第一行"),
    # a whole line that ends right at the edge is as tall as the others: kept
    ((0, 60, 100, 100), [row("第一行", 0, 4, 160, 36), row("第二行", 0, 48, 160, 80)], "第一行 第二行"),
    # a line clear of the edge is kept, however low
    ((0, 60, 100, 100), [row("第一行", 0, 4, 160, 36), row("第二行", 0, 52, 160, 74)], "第一行 第二行"),
    # a crop of one row keeps it: nothing says it is cut
    ((0, 80, 100, 100), [row("第二行", 0, 12, 160, 40)], "第二行"),
    # the same at the top edge
    ((0, 0, 100, 40), [row("第一行", 0, 0, 160, 24), row("第二行", 0, 40, 160, 72)], "第二行"),
    # inside the view the crop's own edges cut alike: the lower half of a
    # nickname over the bubble, and the top of the next bubble's line
    ((0, 30, 100, 70), [row("昵称", 0, 0, 100, 14), row("第一行", 0, 20, 160, 52)], "第一行"),
    ((0, 30, 100, 70), [row("第一行", 0, 4, 160, 36), row("第二行", 0, 60, 160, 80)], "第一行"),
    # rows clear of the crop's edges are all kept
    ((0, 30, 100, 70), [row("第一行", 0, 4, 160, 36), row("第二行", 0, 44, 160, 70)], "第一行 第二行"),
])
def test_lines_cut_by_the_crop_edge_are_not_read(img, crop, rows, text):
    eng = ScriptedEngine(rows)
    assert cl._ocr_crop_text(img, crop, scale=2.0, ocr_engine=eng) == text
