"""Crop OCR of truncated and fragmented received text bubbles, read by a scripted crop engine."""
import numpy as np
import pytest

import kestrix.chatlens as cl
from chat_items import item

TRUNCATED = "今天下午三点开会讨论新品的包装"        # 15 characters in a 300 px bubble
COMPLETED = "今天下午三点开会讨论新品的包装和价格方案。"


class ScriptedEngine:
    """An OCR engine that answers every call with the next scripted reading and keeps the images it saw."""

    def __init__(self, *readings):
        self.readings = list(readings)
        self.images = []

    def __call__(self, image):
        self.images.append(image)
        text = self.readings.pop(0) if self.readings else ""
        if isinstance(text, Exception):
            raise text
        rows = [[[[0, 0], [10, 0], [10, 10], [0, 10]], text, 0.9]] if text else None
        return rows, 0.01


@pytest.fixture
def screenshot():
    return np.full((800, 640, 3), 237, np.uint8)


def left_line(name=TRUNCATED, rect=(20, 100, 320, 120), **extras):
    return item(name + " ", rect, aid="bubble", **extras)


def test_without_image_nothing_is_read():
    engine = ScriptedEngine(COMPLETED)
    items = [left_line()]
    assert cl._refine_text_items_with_crop_ocr(items, image_bgr=None, origin=(0, 0), ocr_engine=engine) == items
    assert engine.images == []


@pytest.mark.parametrize("it", [
    item(TRUNCATED + " ", (20, 100, 320, 120), side="right"),
    item("12:30", (20, 100, 320, 120), kind="time"),
    item("图片", (20, 100, 320, 120), kind="image"),
    item("报价单2024年最终版本.xlsx ", (20, 100, 320, 120)),
    item("   ", (20, 100, 320, 120)),
    item("今天下午三点开会讨论新品的包装。", (20, 100, 320, 120)),
])
def test_items_that_are_not_read(screenshot, it):
    engine = ScriptedEngine(COMPLETED)
    assert cl._refine_text_items_with_crop_ocr([it], image_bgr=screenshot, origin=(0, 0), ocr_engine=engine) == [it]
    assert engine.images == []


def test_truncated_bubble_takes_the_crop_reading(screenshot):
    engine = ScriptedEngine(COMPLETED)
    before = [item("时间 ", (300, 40, 340, 52), kind="time"), left_line(sender="王芳 @ 微信")]
    out = cl._refine_text_items_with_crop_ocr(before, image_bgr=screenshot, origin=(0, 0), ocr_engine=engine)
    assert out[0] == before[0]
    assert out[1].name == COMPLETED + " "
    assert (out[1].rect, out[1].extras, out[1].aid) == (before[1].rect, {"sender": "王芳 @ 微信"}, "bubble")
    assert len(engine.images) == 1


def test_multi_line_bubble_is_read_at_its_padded_rect_enlarged(screenshot):
    engine = ScriptedEngine(COMPLETED)
    it = left_line(rect=(20, 100, 320, 150))        # 50 px high: pad 12 x 6
    cl._refine_text_items_with_crop_ocr([it], image_bgr=screenshot, origin=(0, 0), ocr_engine=engine)
    (crop,) = engine.images
    assert crop.shape[:2] == (round(62 * 2.8), round(324 * 2.8))
    assert (crop[..., 0] == crop[..., 2]).all()     # a grey crop, in either channel order


def test_screen_rects_are_read_at_their_local_place():
    image = np.full((300, 640, 3), 237, np.uint8)
    image[100:150, 8:332] = (10, 20, 250)            # the bubble, in BGR
    engine = ScriptedEngine(COMPLETED)
    it = left_line(rect=(1020, 600, 1320, 650))
    cl._refine_text_items_with_crop_ocr([it], image_bgr=image, origin=(1000.9, 500.2), ocr_engine=engine)
    (crop,) = engine.images
    assert tuple(crop[crop.shape[0] // 2, crop.shape[1] // 2]) == (250, 20, 10)  # handed over as RGB


@pytest.mark.parametrize("reading", [
    "",                                   # nothing read
    TRUNCATED,                            # the same text
    "10:30 好 11:45 行 " + TRUNCATED,     # several messages
    TRUNCATED + "字" * 101,               # far more than one bubble holds
    RuntimeError("engine failed"),
])
def test_readings_that_leave_the_item(screenshot, reading):
    it = left_line()
    assert cl._refine_text_items_with_crop_ocr([it], image_bgr=screenshot, origin=(0, 0),
                                               ocr_engine=ScriptedEngine(reading)) == [it]


def test_losing_reading_still_applies_the_body_fixes(screenshot):
    it = left_line("今天下午三点开会讨论新品的具休")
    out = cl._refine_text_items_with_crop_ocr([it], image_bgr=screenshot, origin=(0, 0),
                                              ocr_engine=ScriptedEngine("今天"))
    assert out[0].name == "今天下午三点开会讨论新品的具体 "


@pytest.mark.parametrize("height, read", [(78, True), (79, False)])
def test_padded_crop_must_stay_one_bubble_high(screenshot, height, read):
    engine = ScriptedEngine(COMPLETED)
    it = left_line(rect=(20, 100, 320, 100 + height))
    cl._refine_text_items_with_crop_ocr([it], image_bgr=screenshot, origin=(0, 0), ocr_engine=engine)
    assert bool(engine.images) is read


def test_one_crop_is_read_once_per_call(screenshot):
    engine = ScriptedEngine(COMPLETED, "another reading that must not be asked for")
    twins = [left_line(), left_line(sender="王芳 @ 微信")]
    out = cl._refine_text_items_with_crop_ocr(twins, image_bgr=screenshot, origin=(0, 0), ocr_engine=engine)
    assert [it.name for it in out] == [COMPLETED + " "] * 2
    assert len(engine.images) == 1


@pytest.mark.parametrize("img_h, limit", [(800, 110), (924, 110), (1200, 144)])
def test_mega_text_limit(img_h, limit):
    items = [item("a", (0, 0, 10, limit)), item("b", (0, 0, 10, limit + 1)),
             item("图片", (0, 0, 10, limit + 500), kind="image"), item("c" * 181, (0, 0, 10, 20)),
             item("c" * 160, (0, 0, 10, 20)), item("昨天 10:30", (0, 0, 10, 20)),
             item("很长", (0, 0, 10, 900), kind="voice")]
    kept = cl._prune_mega_text_message_items(items, img_h=img_h)
    assert [it.name[:1] for it in kept] == ["a", "图", "c", "很"]


def test_fragment_pass_without_image_or_items_returns_them():
    items = [left_line(rect=(20, 300, 200, 318)), left_line(rect=(20, 100, 200, 118))]
    assert cl._refine_fragmented_bubble_messages(items, image_bgr=None, origin=(0, 0), img_w=640) == items
    assert cl._refine_fragmented_bubble_messages([], image_bgr=np.zeros((9, 9, 3), np.uint8), origin=(0, 0),
                                                 img_w=640) == []


ADDRESS_LINE_1 = "广州市天河区天河北路一百二十三号"
ADDRESS_LINE_2 = "广州市天河区天河北路一百二十三号A座"


def test_flat_fragments_join_and_are_read_once(screenshot):
    engine = ScriptedEngine(ADDRESS_LINE_2 + "五楼")
    items = [item("A座", (20, 128, 60, 146)), item(ADDRESS_LINE_1 + " ", (20, 110, 300, 128))]
    out = cl._refine_fragmented_bubble_messages(items, image_bgr=screenshot, origin=(0, 0), img_w=640,
                                                ocr_engine=engine)
    assert [it.name for it in out] == [ADDRESS_LINE_2 + "五楼 "]
    assert len(engine.images) == 1


def test_unfinished_address_is_completed_over_its_bubble(screenshot):
    engine = ScriptedEngine(ADDRESS_LINE_2)
    out = cl._refine_fragmented_bubble_messages([item(ADDRESS_LINE_1 + " ", (20, 110, 300, 140))],
                                                image_bgr=screenshot, origin=(0, 0), img_w=640, ocr_engine=engine)
    assert out[0].name == ADDRESS_LINE_2 + " "
