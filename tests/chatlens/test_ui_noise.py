"""Chat-interface noise: scroll badge, icon letters, sizes, counters, stray characters."""
import pytest

import kestrix.chatlens as cl
from chat_items import box, item


@pytest.mark.parametrize("text, expected", [
    ("3条新消息", True), ("新消息", True), ("12条新消", True), ("99+条新消息", True), ("12 条 新消息", True),
    ("12新消", True), ("１２条新消息", True),
    ("有3条新消息", False), ("12345678901234条新消息", False), ("", False), (None, False), ("新", False),
])
def test_scroll_badge_text(text, expected):
    assert cl._is_chat_scroll_badge_text(text) is expected


@pytest.mark.parametrize("b, img_h, kept", [
    (box("3条新消息", 10, 38, 100, 58), 300, False),   # cy 48: dropped
    (box("3条新消息", 10, 39, 100, 59), 300, True),    # cy 49: kept
    (box("3条新消息", 10, 100, 100, 124), 1000, False),
    (box("3条新消息", 10, 0, 100, 25), 1000, True),    # 25 px high
    (box("3条新消息", 0, 0, 161, 20), 1000, True),     # 161 px wide
    (box("你好", 0, 0, 50, 20), 1000, True),
])
def test_filter_drops_only_the_badge(b, img_h, kept):
    assert cl._filter_chat_ui_ocr_boxes([b], img_h=img_h, img_w=500) == ([b] if kept else [])


@pytest.mark.parametrize("text, expected", [(" x ", True), ("P", True), ("PX", False), ("", False), (None, False)])
def test_icon_letters(text, expected):
    assert cl._is_ocr_icon_noise(text) is expected


def test_item_height():
    assert cl._item_height(item("a", (0, 10, 5, 30))) == 20
    assert cl._item_height(item("a", (0, 30, 5, 10))) == 0


PIC = (100, 100, 500, 400)


@pytest.mark.parametrize("it, noise", [
    *[(item("3条新消息", kind=k), False) for k in ("time", "system", "image", "video", "sender")],
    (item("[未知消息]", side="right"), True),
    (item("hello", side="right", kind="unknown"), True),
    (item("张三 @ 微信", side="right"), True),
    (item("", side="right"), False),
    (item("你好呀", side="right"), False),
    (item("hello", kind="unknown"), False),
    (item(""), True),
    (item("29B"), True),
    (item("P 3 KB"), True),
    (item("key.txt 29B"), False),
    (item("15", (499, 399, 520, 420)), True),           # overlaps the picture by one pixel
    (item("15", (500, 400, 520, 420)), False),          # touches it only
    (item("0:15", (480, 390, 520, 410)), True),         # centre (500, 400) on the rect's corner
    (item("0:15", (481, 390, 521, 410)), False),
    (item("好", (0, 0, 40, 15)), True),
    (item("好", (0, 0, 32, 16)), False),
    (item("ok"), True), (item("Q"), True), (item("ok!"), False),
    (item("29B 张三 @ 微信"), True),
    (item("新建"), True), (item("新建(1)"), False),
    (item("1920×1080"), True), (item("1920 x 1080"), True), (item("1920 × 1080 px"), False),
    (item("今天开会"), False),
])
def test_noise_items(it, noise):
    assert cl._is_noise_message_item(it, media_rects=[PIC]) is noise


def test_prune_keeps_media_and_uses_their_rects():
    pic = item("图片", PIC, kind="image")
    counter = item("15", (120, 120, 140, 140))
    text = item("今天开会", (0, 500, 200, 530))
    assert cl._prune_noise_message_items([pic, counter, text], img_w=1000) == [pic, text]
    assert cl._prune_noise_message_items([], img_w=1000) == []
