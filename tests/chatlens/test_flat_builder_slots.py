"""Empty message slots under a sender line: the colour tests, and the
recovery that tells an emoji, a short reply read by crop OCR within the
build's OCR budget, or nothing."""
import numpy as np
import pytest

from bubble_helpers import ScriptedEngine, box, canvas, paint, row
from kestrix import chatlens as cl

WHITE = (255, 255, 255)
RED, YELLOW = (0, 0, 255), (0, 255, 255)
EMPTY = ("", "", (0, 0, 0, 0))
SX = 100  # the sender nickname's left edge


def sticker(img, x1, y1, w=40, h=40):
    paint(img, (x1, y1, x1 + w, y1 + h // 2), RED)
    paint(img, (x1, y1 + h // 2, x1 + w, y1 + h), YELLOW)
    return img


def recover(img, y1=200, y2=250, *, boxes=(), engine=None, budget=None, sx=SX, img_w=1000):
    return cl._flat_ocr_try_recover_empty_slot(
        img, sender_box=box("张三", sx, y1 - 20, sx + 40, y1), slot_y1=y1, slot_y2=y2, img_w=img_w,
        boxes=list(boxes), ocr_engine=engine, ocr_budget=budget)


@pytest.fixture
def white():
    return canvas(400, 600, WHITE)


def test_no_screenshot_or_sender_gives_nothing_and_keeps_the_budget(white):
    budget = [3]
    eng = ScriptedEngine([row("好的")])
    assert cl._flat_ocr_try_recover_empty_slot(
        None, sender_box=box("a", 0, 0, 9, 9), slot_y1=10, slot_y2=50, img_w=600.0, boxes=[],
        ocr_engine=eng, ocr_budget=budget) == EMPTY
    assert cl._flat_ocr_try_recover_empty_slot(
        white, sender_box=None, slot_y1=10, slot_y2=50, img_w=600.0, boxes=None,
        ocr_engine=eng, ocr_budget=budget) == EMPTY
    assert budget == [3] and eng.calls == 0


def test_saturated_sticker_is_an_emoji_without_ocr(white):
    sticker(white, 110, 206)
    budget, eng = [3], ScriptedEngine([row("好的")])
    assert recover(white, engine=eng, budget=budget) == ("emoji", "[动画表情]", (108, 204, 152, 248))
    assert budget == [3] and eng.calls == 0


def test_time_line_in_the_slot_wins_over_a_sticker(white):
    sticker(white, 110, 206)
    budget, eng = [3], ScriptedEngine([row("好的")])
    assert recover(white, boxes=[box("12:30", 280, 195, 320, 210)], engine=eng, budget=budget) == EMPTY
    assert budget == [3] and eng.calls == 0


def test_slot_windows_follow_the_sender_edge_and_the_width(white):
    eng = ScriptedEngine([row("好的")])
    out = cl._flat_ocr_try_recover_empty_slot(
        white, sender_box=box("张三", 100.7, 180, 140, 200), slot_y1=200, slot_y2=250, img_w=1000.0,
        boxes=[], ocr_engine=eng, ocr_budget=None)
    assert out == ("message", "好的", (106, 202, 178, 236))
    narrow = recover(white, engine=ScriptedEngine([row("好的")]), img_w=300)
    assert narrow[2] == (106, 202, 144, 236)  # right edge at 48% of the width


def test_short_reply_read_by_crop_ocr_costs_one_budget_unit(white):
    budget, eng = [3], ScriptedEngine([row("好的")])
    assert recover(white, engine=eng, budget=budget) == ("message", "好的", (106, 202, 178, 236))
    assert budget == [2] and eng.calls == 1


@pytest.mark.parametrize("budget", [[0], []])
@pytest.mark.parametrize("height, want", [(60, "emoji"), (80, "")])
def test_spent_budget_leaves_the_height_fallback(white, budget, height, want):
    eng = ScriptedEngine([row("好的")])
    assert recover(white, 200, 200 + height, engine=eng, budget=budget)[0] == want
    assert eng.calls == 0 and len(budget) <= 1 and (not budget or budget == [0])


def test_no_budget_list_means_no_limit(white):
    eng = ScriptedEngine([row("收到")])
    for _ in range(5):
        assert recover(white, engine=eng, budget=None)[1] == "收到"
    assert eng.calls == 5


def test_budget_shared_across_slots_runs_out(white):
    budget, eng = [3], ScriptedEngine([row("")])
    results = [recover(white, 200, 290, engine=eng, budget=budget) for _ in range(5)]
    assert eng.calls == 3 and budget == [0]
    assert results == [EMPTY] * 5  # 90 px tall: no emoji fallback either


def test_tiny_slot_without_reading_is_an_emoji(white):
    assert recover(white, 200, 205) == ("emoji", "[动画表情]", (108, 204, 152, 236))


@pytest.mark.parametrize("sticker_drawn, want", [(False, ""), (True, "emoji")])
def test_tall_slots_are_never_read(white, sticker_drawn, want):
    # A sticker drawn with a white gap so that the left tone stays pale.
    if sticker_drawn:
        paint(white, (125, 206, 150, 246), RED)
    budget, eng = [3], ScriptedEngine([row("好的")])
    assert recover(white, 200, 296, engine=eng, budget=budget)[0] == want
    assert eng.calls == 0 and budget == [3]


@pytest.mark.parametrize("reading, want", [
    ("好的", ("message", "好的")),
    ("好的 邀请你加入了群聊", ("message", "好的")),
    ("12:30", ("emoji", "[动画表情]")),
    ("撤回了一条消息", ("emoji", "[动画表情]")),
    ("abcdefghi", ("emoji", "[动画表情]")),
    ("abcdefgh", ("message", "abcdefgh")),
    ("@#¥ 你好呀 !!", ("emoji", "[动画表情]")),   # the head "@#¥" is read and refused
    ("Hi你好呀abcdefgh", ("message", "你好呀")),  # no head: its CJK characters
    ("嗯嗯～", ("message", "嗯嗯")),
    ("?.", ("message", "?")),                   # a lone question mark read with its dot apart
    ("！。", ("message", "！")),
    ("", ("emoji", "[动画表情]")),
])
def test_crop_readings_accepted_or_left_to_the_fallback(white, reading, want):
    budget = [3]
    assert recover(white, engine=ScriptedEngine([row(reading)]), budget=budget)[:2] == want
    assert budget == [2]


def test_failing_engine_still_costs_its_unit(white):
    budget = [1]
    assert recover(white, engine=ScriptedEngine(RuntimeError("boom")), budget=budget)[0] == "emoji"
    assert budget == [0]


@pytest.mark.parametrize("rect, blob, want", [
    ((100, 100, 140, 140), (105, 105, 135, 135), True),
    ((100, 100, 109, 140), (100, 100, 109, 140), False),   # 9 px wide
    ((100, 100, 221, 150), (105, 105, 135, 135), False),   # 121 px wide
    ((100, 100, 150, 191), (105, 105, 135, 135), False),   # 91 px high
    ((100, 100, 200, 180), (110, 105, 183, 125), False),   # blob 73 px wide
    ((100, 100, 200, 180), (110, 105, 180, 170), False),   # 70 x 65 = 4550 px
    ((100, 100, 140, 140), (105, 105, 108, 108), False),   # too few vivid pixels
])
def test_emoji_colour_test(white, rect, blob, want):
    paint(white, blob, RED)
    assert cl._flat_ocr_slot_looks_like_emoji(white, rect) is want


def test_mean_saturation_and_ink(white):
    paint(white, (100, 100, 130, 130), RED)
    assert cl._flat_ocr_left_mean_sat(white, (100, 100, 130, 130)) == pytest.approx(255.0)
    assert cl._flat_ocr_left_mean_sat(white, (100, 100, 105, 130)) == 0.0
    assert cl._flat_ocr_left_mean_sat(white, (300, 300, 330, 330)) == 0.0
    paint(white, (300, 300, 330, 304), (90, 90, 90))  # dark grey strokes
    assert cl._flat_ocr_slot_left_has_ink(white, (300, 300, 330, 330)) is True
    assert cl._flat_ocr_slot_left_has_ink(white, (400, 300, 430, 330)) is False
    assert cl._flat_ocr_slot_left_has_ink(white, (300, 300, 307, 330)) is False


def test_colour_tests_clamp_rects_to_the_image(white):
    assert cl._flat_ocr_slot_looks_like_emoji(white, (590, 390, 700, 480)) is False
    assert cl._flat_ocr_left_mean_sat(white, (-50, -50, 20, 20)) == 0.0
    assert cl._flat_ocr_slot_looks_like_emoji(None, (0, 0, 40, 40)) is False


def test_grey_image_is_refused_with_a_clear_error():
    with pytest.raises(ValueError):
        cl._flat_ocr_left_mean_sat(np.zeros((50, 50, 1), np.uint8), (0, 0, 30, 30))


def test_short_reply_missed_by_whole_image_ocr_is_read_in_its_slot(scene_ocr, ocr_engine):
    from scenes import library_scene, render
    scene = render(library_scene("short_replies"))
    rows, _ = scene_ocr(scene)
    boxes = [b for b in cl.parse_rapidocr_result(rows) if b.text.strip() != "嗯"]  # as if OCR missed it
    sender = next(b for b in boxes if b.text.startswith("李强"))
    below = min(b.y1 for b in boxes if b.y1 > sender.y2)
    bgr = cl._flat_ocr_pil_to_bgr(scene.image)
    budget = [3]
    kind, name, rect = cl._flat_ocr_try_recover_empty_slot(
        bgr, sender_box=sender, slot_y1=int(sender.y2), slot_y2=int(below), img_w=float(scene.width),
        boxes=boxes, ocr_engine=ocr_engine, ocr_budget=budget)
    truth = next(t for t in scene.truth if t.kind == "message" and t.text == "嗯")
    assert (kind, name, budget) == ("message", "嗯", [2])
    assert rect[0] <= truth.rect[2] and rect[1] <= truth.rect[3] and rect[3] >= truth.rect[1]
