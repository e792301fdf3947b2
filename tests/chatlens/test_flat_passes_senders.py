"""Flat tree: the sender column, nickname and voice lines."""
import pytest

import kestrix.chatlens as cl
from chat_items import box


@pytest.mark.parametrize("text, rejected", [
    ("", True), ("12345678", False), ("123456789", True), ("3.5", True), ("好", True), ("A", True), ("a", True),
    ("b", False), ("?", True), ("来吗", True), ("我想吃", False), ("我想吃饭", True), ("你好，王芳", True),
    ('语音 6"', True), ("语音消息转文字了", False), ("12:30", True), ("陈静撤回了一条消息", True),
    ("报价单.xlsx", True), ("···", True), ("麻烦看一下这个 @王芳", True), ("王芳", False),
])
def test_reject_as_sender(text, rejected):
    assert cl._flat_ocr_reject_as_sender(text) is rejected


@pytest.mark.parametrize("text, candidate", [
    ("王芳", True), ("Ann", True), ("一二三四五六七八九", False), ("Ann Lee", False), ("Ann-Lee", True),
    ("12345678", True), ("王芳(采购)", True), ("客服 @ 微信", True), ("好", False), ("", False),
    ("王芳 @ 微信 位置对了", True),
])
def test_sender_candidate(text, candidate):
    assert cl._flat_ocr_is_sender_candidate(text) is candidate


@pytest.mark.parametrize("text, split", [
    ("@微信位置对了", ("@微信", "位置对了")),
    ("王芳 @ 微信 今天发货", ("王芳 @ 微信", "今天发货")),
    ("王芳 @ 微信", ("王芳 @ 微信", "")),
    ("甲@微信乙@微信丙", ("甲@微信", "乙@微信丙")),
    ("", ("", "")),
    (None, ("", "")),
])
def test_split_glued_sender_body(text, split):
    assert cl._flat_ocr_split_glued_sender_body(text) == split


def test_left_column_is_the_leftmost_candidate():
    assert cl._flat_ocr_estimate_left_col_x([]) == 0.0
    boxes = [box("王芳", 30, 10, 70, 28), box("今天能发货吗，谢谢", 40, 40, 200, 58), box("李强", 12, 90, 50, 108)]
    assert cl._flat_ocr_estimate_left_col_x(boxes) == 12.0
    assert cl._flat_ocr_estimate_left_col_x(boxes, tol=50.0) == 12.0
    rejected = [box("好", 50, 10, 60, 20), box("12:30", 20, 30, 60, 40)]
    assert cl._flat_ocr_estimate_left_col_x(rejected) == 20.0


@pytest.mark.parametrize("text, x1, kw, expected", [
    ("王芳", 25.0, {}, True), ("王芳", 25.01, {}, False), ("王芳", 20.0, {"tol": 0.0}, True),
    ("王芳", 20.5, {"tol": 0.0}, False), ("客服 @ 微信", 60.0, {}, True), ("你好，在吗", 20.0, {}, False),
    (None, 20.0, {}, False), ("   ", 20.0, {}, False),
])
def test_left_nickname(text, x1, kw, expected):
    assert cl._flat_ocr_is_left_nickname(text, x1, 20.0, **kw) is expected


@pytest.mark.parametrize("text, voice", [
    ("···", True), ("((", True), ("[ ]", True), ("。", False), ("12", False), ("12345678", False),
    ('12"', True), ("5 ″", True), ("60”", True), ("9°", True), ('1234"', False), ("12秒", False), (None, False),
])
def test_voice_meta(text, voice):
    assert cl._flat_ocr_is_voice_meta(text) is voice
