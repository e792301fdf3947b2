"""File cards: the signal count, the card test, the file item and picture items turned back."""
import pytest

import kestrix.chatlens as cl
from chat_items import box, item


@pytest.mark.parametrize("texts, count", [
    (None, 0), (["  ", ""], 0), (["报价单.xlsx 29KB"], 1), (["报价单.xlsx", "29KB", "你好"], 2),
    (["a1b2c3d4e5f6"], 1),
])
def test_file_signal_count(texts, count):
    boxes = None if texts is None else [box(t, 0, 0, 10, 10) for t in texts]
    assert cl._file_signal_count(boxes) == count


@pytest.mark.parametrize("joined, lines, bw, bh, card", [
    ("报价单.xlsx", None, 10, 10, True),
    ("29KB", None, 200, 60, True),
    ("29KB", None, 200, 20, False),
    ("29KB", None, 100, 70, False),
    ("", ["合同.pdf"], 200, 60, True),
    ("", ["合同.pdf"], 200, 130, False),
    ("1234567890", None, 5, 5, True),
    ("文 报价单.xlsx", None, 10, 10, True),
    (None, None, 200, 60, False),
    ("你好啊", ["今天"], 200, 60, False),
])
def test_looks_like_file_message(joined, lines, bw, bh, card):
    boxes = None if lines is None else [box(t, 0, 0, 10, 10) for t in lines]
    assert cl._looks_like_file_message(joined, boxes, bw, bh) is card


@pytest.mark.parametrize("joined, name", [("", "[文件] "), ("文 报价单.xlsx", "报价单.xlsx "),
                                          ("方案.docx 1.2MB", "方案.docx 1.2MB ")])
def test_file_message_item(joined, name):
    it = cl._file_message_item(joined, aid="a", side="right")
    assert (it.name, it.class_name, it.kind, it.rect, it.aid, it.side) == (
        name, "Vodizu::ChatTextItemView", "message", (0, 0, 0, 0), "a", "right")
    assert it.extras == {} and it.selected is False


def test_a_picture_that_is_a_file_card_turns_back():
    card = item("[图片]", (900, 200, 1150, 270), side="right", kind="image", class_name="X", detector="blob")
    card.selected = True
    other = item("图片", (100, 400, 300, 600), kind="image")
    video = item("[图片]", (900, 300, 1150, 370), kind="video")
    boxes = [box("方案.docx", 810, 190, 950, 210), box("1.2MB", 810, 220, 860, 236)]
    items = [card, other, video]
    out = cl._reclassify_mislabeled_files(items, boxes=boxes, origin=(100, 0), img_w=1200)
    assert out[1] is other and out[2] is video
    f = out[0]
    assert (f.name, f.kind, f.side, f.rect, f.aid, f.selected) == (
        "方案.docx 1.2MB ", "message", "right", card.rect, cl._BUBBLE_AID, True)
    assert f.extras == {"detector": "blob"} and f.extras is not card.extras


def test_pictures_without_card_text_stay():
    items = [item("图片", (100, 400, 300, 460), kind="image"), item("相册", (100, 0, 300, 60), kind="image")]
    out = cl._reclassify_mislabeled_files(items, boxes=[box("相册.pdf", 110, 10, 200, 30)], origin=(0, 0), img_w=800)
    assert out[0] is items[0] and out[1] is items[1]
