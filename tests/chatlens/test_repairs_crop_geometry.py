"""Truncation, unfinished-address and several-messages tests, and the crop rect around one OCR line."""
import numpy as np
import pytest

import kestrix.chatlens as cl
from chat_items import item

ADDRESS_13 = "广州市天河区天河北路一二号"   # 13 characters, ends with 号
ADDRESS_12_ROAD = "广州市天河区中山大道西路"  # 12 characters, ends with 路


@pytest.mark.parametrize("rect, thin", [((0, 0, 50, 22), True), ((0, 0, 50, 0), True), ((0, 0, 50, 23), False),
                                        ((0, 30, 50, 10), True)])
def test_thin_fragments(rect, thin):
    assert cl._item_is_thin_ocr_fragment(item("x", rect)) is thin


@pytest.mark.parametrize("rect, ok", [((0, 0, 21, 9), True), ((0, 0, 20, 50), False), ((0, 0, 200, 8), False),
                                      ((0, 0, 200, 96), True), ((0, 0, 200, 97), False), ((50, 0, 10, 40), False),
                                      ((0.5, 0, 30.5, 40.5), True)])
def test_single_bubble_crop_rects(rect, ok):
    assert cl._is_reasonable_single_bubble_crop_rect(rect) is ok
    assert cl._is_reasonable_single_bubble_crop_rect(rect, img_w=5, img_h=5) is ok


def test_crop_rect_needs_four_values():
    with pytest.raises(TypeError):
        cl._is_reasonable_single_bubble_crop_rect((0, 0, 10))


@pytest.mark.parametrize("text, multi", [
    ("", False), ("字" * 161, True), ("字" * 160, False), ("昨天 好的 今天 来了", True),
    ("10:30 好 11:45 行", True), ("10:30 好的", False), ("对方撤回了一条消息", True), ("昨天 10:30", True),
    ("字" * 47 + "？?", True), ("字" * 46 + "？?", False), ("张三加入了外部群聊", True),
])
def test_multi_message_readings(text, multi):
    assert cl._crop_text_looks_like_multi_message(text) is multi


@pytest.mark.parametrize("name, incomplete", [
    (ADDRESS_13, True), (ADDRESS_12_ROAD, True), ("广州市天河区天河北路有限公司号", False),
    ("广州市天河区13812345678号", False), ("广州市天河区天河北路A座", False), ("广州市天河区天河北路座3", False),
    ("广州市天河区天河北路一二三四", True), ("广州市天河区一二号", False), ("", False), (None, False),
])
def test_incomplete_addresses(name, incomplete):
    assert cl._looks_like_incomplete_address(name) is incomplete


@pytest.mark.parametrize("rect, origin, expected", [
    ((100, 500, 400, 522), (0, 0), (91, 463, 409, 559)),
    ((1100, 700, 1400, 722), (1000, 200), (1091, 663, 1409, 759)),
    ((100, 10, 400, 14), (0, 0), (91, 0, 409, 36)),
    ((100, 300, 400, 301), (0, 0), (91, 282, 409, 318)),
])
def test_band_around_a_line_without_image(rect, origin, expected):
    assert cl._expand_message_crop_rect(rect, origin=origin) == expected


def test_band_stops_at_the_image_bottom():
    image = np.full((500, 640, 3), 237, np.uint8)  # no bubble to find
    x1, y1, x2, y2 = cl._expand_message_crop_rect((100, 480, 400, 490), image_bgr=image)
    assert (y1, y2) == (460, 500)


def _grey_bubble_image(*bubbles, height=400, width=640):
    image = np.full((height, width, 3), 237, np.uint8)
    for x1, y1, x2, y2 in bubbles:
        image[y1:y2, x1:x2] = 255
        image[y1 + 8:y2 - 8, x1 + 12:x1 + 40] = 30  # some text
    return image


def test_crop_rect_is_the_bubble_around_the_line():
    image = _grey_bubble_image((20, 100, 220, 140))
    bubbles = cl._detect_short_text_bubble_rects(image)
    assert bubbles, "the scene's short-bubble detector finds the bubble"
    bx1, by1, bx2, by2 = bubbles[0]
    line = (bx1 + 10, by1 + 10, bx1 + 60, by1 + 24)
    assert cl._expand_message_crop_rect(line, image_bgr=image) == (bx1, by1, bx2, by2)
    shifted = tuple(v + d for v, d in zip(line, (300, 40, 300, 40)))
    assert cl._expand_message_crop_rect(shifted, image_bgr=image, origin=(300, 40)) == (bx1 + 300, by1 + 40,
                                                                                        bx2 + 300, by2 + 40)


def test_a_line_outside_every_bubble_gets_the_band():
    image = _grey_bubble_image((20, 100, 220, 140))
    assert cl._expand_message_crop_rect((400, 300, 500, 310), image_bgr=image) == (394, 280, 506, 330)


@pytest.mark.parametrize("name, rect, truncated", [
    ("今天下午三点开会讨论新品的包装", (0, 0, 300, 40), True),       # 15 characters, capacity 27
    ("今天下午三点开会讨论新品的包装。", (0, 0, 300, 40), False),
    ("今天下午三点开会讨论新品包装可以", (0, 0, 300, 40), False),
    ("今天下午三点开会讨论", (0, 0, 100, 40), True),                 # 10 characters, capacity 12
    ("今天下午三点开会讨论新品", (0, 0, 100, 40), False),
    ("今天下午三点开会讨", (0, 0, 300, 40), False),
    (ADDRESS_13 + "。", (0, 0, 300, 22), True),                      # rule 1 wins over the full stop
    (ADDRESS_13 + "。", (0, 0, 300, 23), False),
])
def test_truncated_messages(name, rect, truncated):
    assert cl._message_seems_truncated(name, rect) is truncated
