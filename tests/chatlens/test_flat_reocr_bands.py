"""Band re-OCR of short boxes: which boxes are re-read, how rows and bands
are formed, what the budget allows, and which reading a box may take."""
import pytest

from bubble_helpers import ScriptedEngine, box, canvas, row
from kestrix import chatlens as cl

W, H = 600, 400
KEYS = ["refine_candidates", "refine_bands", "refine_ocr_calls", "refine_replaced", "refine_ms"]


@pytest.fixture
def img():
    return canvas(H, W)


def short(text="口", x1=100, y1=100, w=16, h=16, score=0.5):
    return box(text, x1, y1, x1 + w, y1 + h, score=score)


def reading(text, x1, x2, score=0.95):
    return row(text, x1=x1, y1=2, x2=x2, y2=18, score=score)


def test_no_candidates_gives_the_same_list(img):
    boxes = [box("你好世界朋友", 10, 10, 90, 26), box("12:30", 280, 50, 320, 66, score=0.4)]
    eng = ScriptedEngine([reading("@张三", 0, 100)])
    out, stats = cl._flat_ocr_refine_short_boxes(boxes, img, eng)
    assert out is boxes and eng.calls == 0
    assert list(stats) == KEYS and stats["refine_candidates"] == 0 and isinstance(stats["refine_ms"], float)


@pytest.mark.parametrize("bgr, engine, boxes", [(None, True, True), (True, None, True), (True, True, False)])
def test_missing_inputs_give_the_input_with_zero_counters(img, bgr, engine, boxes):
    bs = [short()] if boxes else []
    eng = ScriptedEngine([reading("@张三", 90, 140)])
    out, stats = cl._flat_ocr_refine_short_boxes(bs, img if bgr else None, eng if engine else None)
    assert out is bs and eng.calls == 0
    assert stats == dict.fromkeys(KEYS[:4], 0) | {"refine_ms": 0.0}


def test_confident_mention_replaces_a_misread_box(img):
    boxes = [box("你好世界朋友", 10, 10, 90, 26), short()]
    eng = ScriptedEngine([reading("@张三", 95, 140)])
    out, stats = cl._flat_ocr_refine_short_boxes(boxes, img, eng)
    assert out is not boxes and out[0] is boxes[0]
    new = out[1]
    assert (new.text, new.score, new.x1, new.y1, new.x2, new.y2) == ("@张三", 0.99, 100.0, 100.0, 116.0, 116.0)
    assert eng.calls == 1  # every box of the row holds a confident "@": the second band is skipped
    assert eng.images[0].shape == (36, W, 3)  # rows 100..135, full width
    assert stats | {"refine_ms": 0} == {"refine_candidates": 1, "refine_bands": 1, "refine_ocr_calls": 1,
                                        "refine_replaced": 1, "refine_ms": 0}


def test_short_reply_does_not_take_a_mention_from_elsewhere_in_its_band(img):
    # "@李四" stands over the first box; the short reply far to the right
    # must keep its own reading, not become a second copy of the mention.
    boxes = [short("口", 100), short("好", 400)]
    eng = ScriptedEngine([reading("@李四", 90, 140), reading("好的呀", 395, 445)])
    out, stats = cl._flat_ocr_refine_short_boxes(boxes, img, eng)
    assert [b.text for b in out] == ["@李四", "好的呀"]
    assert stats["refine_replaced"] == 2


def test_mention_away_from_the_box_is_ignored(img):
    boxes = [short("好", 400)]
    out, stats = cl._flat_ocr_refine_short_boxes(boxes, img, ScriptedEngine([reading("@李四", 90, 140)]))
    assert out[0] is boxes[0] and stats["refine_replaced"] == 0


def test_one_reading_is_never_given_to_two_boxes(img):
    boxes = [short("口", 100), short("日", 130)]
    eng = ScriptedEngine([reading("@王五", 95, 150)])
    out, stats = cl._flat_ocr_refine_short_boxes(boxes, img, eng)
    assert [b.text for b in out] == ["@王五", "日"] and out[1] is boxes[1]
    assert stats["refine_replaced"] == 1


def test_unsure_reading_never_replaces(img):
    boxes = [short()]
    out, stats = cl._flat_ocr_refine_short_boxes(boxes, img, ScriptedEngine([reading("一段很长很长的文字", 90, 140, 0.84)]))
    assert out[0] is boxes[0] and stats["refine_replaced"] == 0 and stats["refine_ocr_calls"] == 2


@pytest.mark.parametrize("band_text, want", [
    ("@张三", "张三"),     # only an "@" put in front: refused
    ("李四@", "@李四"),    # a mention read back to front is stored the right way round
])
def test_preference_rules(img, band_text, want):
    boxes = [short("张三", w=30, score=0.9)]
    out, _ = cl._flat_ocr_refine_short_boxes(boxes, img, ScriptedEngine([reading(band_text, 95, 135)]))
    assert out[0].text == want


@pytest.mark.parametrize("y1_b, y2_b, rows", [(113, 129, 1), (115, 127, 2)])
def test_boxes_join_a_row_by_top_or_middle(img, y1_b, y2_b, rows):
    boxes = [short("口", 100, 100), box("日", 300, y1_b, 316, y2_b, score=0.5)]
    _, stats = cl._flat_ocr_refine_short_boxes(boxes, img, ScriptedEngine([]))
    assert stats["refine_bands"] == rows


def test_only_eight_rows_are_read(img):
    boxes = [short("口", 100, 20 + 30 * i) for i in range(13)]
    eng = ScriptedEngine([reading("@某人", 0, W)])
    out, stats = cl._flat_ocr_refine_short_boxes(boxes, img, eng)
    assert stats["refine_bands"] == 8 and stats["refine_ocr_calls"] == 8 == eng.calls
    assert [b.text for b in out] == ["@某人"] * 8 + ["口"] * 5


def test_twelve_calls_at_most(img):
    boxes = [short("口", 100, 20 + 30 * i) for i in range(10)]
    eng = ScriptedEngine([])
    out, stats = cl._flat_ocr_refine_short_boxes(boxes, img, eng)
    assert eng.calls == 12 and stats["refine_ocr_calls"] == 12 and stats["refine_bands"] == 8


def test_failing_engine_changes_nothing(img):
    boxes = [short("口", 100, 100), short("日", 100, 200)]
    out, stats = cl._flat_ocr_refine_short_boxes(boxes, img, ScriptedEngine(RuntimeError("boom")))
    assert [b.text for b in out] == ["口", "日"] and stats["refine_ocr_calls"] == 0 and stats["refine_replaced"] == 0


def test_row_at_the_bottom_edge_is_read_through_one_recentred_band(img):
    eng = ScriptedEngine([])
    cl._flat_ocr_refine_short_boxes([box("口", 100, 390, 116, 399, score=0.5)], img, eng)
    assert eng.calls == 1 and eng.images[0].shape == (20, W, 3)


def test_band_is_handed_over_in_rgb(img):
    img[100:136, :] = (10, 20, 30)
    eng = ScriptedEngine([reading("@张三", 95, 140)])
    cl._flat_ocr_refine_short_boxes([short()], img, eng)
    assert tuple(eng.images[0][0, 0]) == (30, 20, 10)
