"""Recovery of a light-grey centred notice in the gap between a centred time
line and the next sender line: which gaps are read, how, and what is kept."""
import pytest

from bubble_helpers import ScriptedEngine, box, canvas, paint, row
from kestrix import chatlens as cl
from test_flat_reocr_crop import ClsEngine

W, H = 600, 400
NOTICE = "张三邀请李四加入了群聊"


def time_line(y=100, x1=280, text="12:30"):
    return box(text, x1, y, x1 + 40, y + 16)


def sender(y=160, text="张三(销售)"):
    return box(text, 20, y, 90, y + 16)


@pytest.fixture
def img():
    im = canvas(H, W)
    for y in range(110, 330, 6):  # faint strokes everywhere: no band is flat
        paint(im, (100, y, 500, y + 2), (160, 160, 160))
    return im


def fill(boxes, img, eng, max_gaps=2, img_w=float(W)):
    return cl._flat_ocr_fill_center_system_gaps(boxes, img, img_w=img_w, ocr_engine=eng, max_gaps=max_gaps)


def test_notice_in_the_gap_is_added_as_a_band_box(img):
    boxes = [sender(), time_line()]
    eng = ClsEngine([row("张三邀请李四", score=0.8), row(" 加入了群聊", score=0.93)])
    out, added = fill(boxes, img, eng)
    assert added == 1
    assert [b.text for b in out] == ["12:30", NOTICE, "张三(销售)"]
    new = out[1]
    assert (new.x1, new.y1, new.x2, new.y2, new.score) == (48.0, 118.0, 552.0, 154.0, 0.93)
    assert out[0] is boxes[1] and out[2] is boxes[0]
    [(how, seen)] = eng.calls
    assert how == "use_cls" and seen.shape == (30, 420, 3)  # 36 x 504 scaled down to 420 wide
    assert (seen[..., 0] == seen[..., 1]).all()  # grey levels handed over as RGB


@pytest.mark.parametrize("boxes", [
    [time_line(x1=60), sender()],          # time not centred
    [sender(y=50), time_line()],           # no sender line below
    [time_line(), box("你好", 20, 160, 60, 176)],  # the line below is no sender line
])
def test_no_gap_no_reading(img, boxes):
    eng = ClsEngine([row(NOTICE)])
    out, added = fill(boxes, img, eng)
    assert added == 0 and eng.calls == []
    assert out == boxes and all(a is b for a, b in zip(out, boxes))


@pytest.mark.parametrize("sender_y, read", [(135, False), (136, True)])
def test_gap_must_be_16_px(img, sender_y, read):
    eng = ClsEngine([row(NOTICE)])
    out, added = fill([time_line(), sender(y=sender_y)], img, eng)
    assert added == int(read) and len(eng.calls) == int(read)
    if read:
        assert (out[1].y1, out[1].y2) == (118.0, 134.0)


def test_band_cut_by_the_image_bottom_is_skipped(img):
    eng = ClsEngine([row(NOTICE)])
    assert fill([time_line(y=370), sender(y=420)], img, eng)[1] == 0 and eng.calls == []


@pytest.mark.parametrize("text, read", [("撤回了一条消息", False), ("一二三四五六七八九十", False), ("一二三四五六七八九", True)])
def test_gap_already_showing_a_notice_is_not_read(img, text, read):
    eng = ClsEngine([row(NOTICE)])
    fill([time_line(), box(text, 150, 125, 450, 140), sender()], img, eng)
    assert len(eng.calls) == int(read)


def test_flat_band_costs_no_reading():
    eng = ClsEngine([row(NOTICE)])
    assert fill([time_line(), sender()], canvas(H, W), eng)[1] == 0 and eng.calls == []


def test_engine_refusing_use_cls_is_asked_again(img):
    eng = ClsEngine([row(NOTICE)], refuse_cls=True)
    out, added = fill([time_line(), sender()], img, eng)
    assert added == 1 and [h for h, _ in eng.calls] == ["use_cls", "plain"]


@pytest.mark.parametrize("reading, added", [
    ("撤回了一条消息", 0),          # 7 characters, though a notice
    ("甲乙丙丁加入戊己", 1),        # 8 characters with 加入
    ("今天天气真好呀朋友们", 0),    # no notice word
])
def test_reading_must_be_a_notice_of_8_characters(img, reading, added):
    assert fill([time_line(), sender()], img, ClsEngine([row(reading)]))[1] == added


def test_rows_without_scores_give_0_9(img):
    out, _ = fill([time_line(), sender()], img, ClsEngine([[[[0, 0]], NOTICE]]))
    assert out[1].score == 0.9


@pytest.mark.parametrize("engine_error", [RuntimeError("boom"), "not a pair"])
def test_failed_reading_skips_the_gap(img, engine_error):
    assert fill([time_line(), sender()], img, ClsEngine(engine_error))[1] == 0


def test_max_gaps_counts_added_notices_not_readings(img):
    boxes = [time_line(100), sender(160), time_line(200), sender(260, "李四-王五")]
    eng = ClsEngine([row(NOTICE)])
    out, added = fill(boxes, img, eng, max_gaps=1)
    assert added == 1 and len(eng.calls) == 1 and out[1].y1 == 118.0
    eng = ClsEngine([row("今天天气真好呀朋友们")], [row(NOTICE)])
    out, added = fill(boxes, img, eng, max_gaps=1)
    assert added == 1 and len(eng.calls) == 2 and [b.y1 for b in out if b.text == NOTICE] == [218.0]


def test_without_image_or_engine_the_input_list_comes_back(img):
    boxes = [time_line(), sender()]
    assert fill(boxes, None, ClsEngine([row(NOTICE)]))[0] is boxes
    assert fill(boxes, img, None)[0] is boxes
    empty = []
    assert fill(empty, img, ClsEngine([row(NOTICE)])) == ([], 0)


def test_reference_width_defaults_to_the_image_width(img):
    eng = ClsEngine([row(NOTICE)])
    out, added = fill([time_line(), sender()], img, eng, img_w=0.0)
    assert added == 1 and (out[1].x1, out[1].x2) == (48.0, 552.0)


def test_narrow_band_is_enlarged():
    im = canvas(H, 300)
    for y in range(110, 160, 6):
        paint(im, (40, y, 260, y + 2), (160, 160, 160))
    eng = ClsEngine([row(NOTICE)])
    out, added = fill([time_line(x1=130), sender()], im, eng, img_w=300.0)
    assert added == 1 and eng.calls[0][1].shape == (47, 328, 3)  # 36 x 252 enlarged 1.3 times
