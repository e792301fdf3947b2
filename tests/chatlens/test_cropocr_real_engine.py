"""Crop OCR with the real engine on rendered short replies, the bubbles
that whole-image OCR is most likely to drop."""
import pytest

from kestrix import chatlens as cl
from scenes import render_library_scene
from scenes.large_windows import render_large_window


@pytest.fixture(scope="module")
def short_replies():
    return render_library_scene("short_replies")


def short_truths(scene):
    return [t for t in scene.truth if t.kind == "message" and len(t.text) <= 2]


def test_each_short_reply_bubble_reads_back_its_text(short_replies, ocr_engine):
    bgr = short_replies.bgr()
    truths = short_truths(short_replies)
    assert [t.text for t in truths] == ["好", "嗯", "OK"]
    for t in truths:
        assert cl._ocr_crop_text(bgr, t.local_rect(short_replies.origin), ocr_engine=ocr_engine) == t.text


def test_detected_short_bubbles_read_the_same_with_the_module_engine(short_replies):
    bgr = short_replies.bgr()
    tiny = [r for r in cl._detect_short_text_bubble_rects(bgr) if r[2] - r[0] < 52]
    assert [cl._ocr_crop_text(bgr, r) for r in tiny] == ["好", "嗯", "OK"]
    assert cl._get_crop_ocr_engine() is cl._get_crop_ocr_engine()


def test_boxes_of_a_bubble_lie_inside_it_in_screenshot_pixels(short_replies, ocr_engine):
    bgr = short_replies.bgr()
    (t,) = [t for t in short_replies.truth if t.text == "样品今天能寄出吗"]
    x1, y1, x2, y2 = t.local_rect(short_replies.origin)
    (b,) = cl._ocr_crop_boxes(bgr, (x1, y1, x2, y2), ocr_engine=ocr_engine)
    assert b.text == t.text and 0.5 < b.score <= 1.0
    assert x1 <= b.x1 < b.x2 <= x2 and y1 <= b.y1 < b.y2 <= y2


def test_a_bubble_crop_reaching_into_the_nickname_above_reads_the_bubble_alone():
    # The re-read of a received message's bubble takes a margin above it that
    # meets the lower half of the sender's nickname line: half glyphs that
    # read as another name.  The crop reads the bubble's lines alone.
    scene = render_large_window("large_100_4")
    (t,) = [t for t in scene.truth if t.kind == "message" and t.sender == "赵磊 @ 华远贸易有限公司"]
    x1, y1, x2, y2 = t.local_rect(scene.origin)
    crop = (x1 - 8, y1 - 11, x2 + 8, y2 + 7)
    reading = cl._ocr_crop_text(scene.bgr(), crop, scale=2.8).replace(" ", "")
    assert reading.startswith(t.text[:12]) and reading.endswith(t.text[-6:])
    assert "有限公司" not in reading
