"""Flat tree: quote author lines, the quote sentence and the merge of one
segment's rows into message rows."""
import pytest

import kestrix.chatlens as cl
from chat_items import box


def rows(*texts, role="message", x=100):
    return [(box(t or "", x, 100 + 22 * i, x + 120, 118 + 22 * i, score=0.9 - 0.01 * i), t, role)
            for i, t in enumerate(texts)]


@pytest.mark.parametrize("author, bad", [
    ("", True), ("  ", True), (")", True), ("：", True), ("0:15", True), ("7", True), ("42", True), ("!!", True),
    ("王", False), ("a", False), ("123", False),
])
def test_bad_quote_author(author, bad):
    assert cl._flat_ocr_bad_quote_author(author) is bad


@pytest.mark.parametrize("text, parsed", [
    ("王芳：这是最新的报价单", ("王芳", "这是最新的报价单")),
    ("王芳:", ("王芳", "")),
    ("王芳(采购)：看看", ("王芳(采购)", "看看")),
    ("：开头", None),
    ("收到：好的", None),
    ("10:35 开会", None),
    ("a" * 33 + "：x", None),
    ("a" * 24 + "：x", ("a" * 24, "x")),
    ("a" * 25 + "：x", None),
    ("", None),
])
def test_parse_quote_author_line(text, parsed):
    assert cl._flat_ocr_parse_quote_author_line(text) == parsed
    assert cl._flat_ocr_is_quote_author_line(text) is (parsed is not None)


def test_union_box():
    u = cl._flat_ocr_union_boxes([box("a", 10, 20, 30, 40), box("b", 5, 25, 25, 50)], text="ab", score=1)
    assert (u.text, u.score, u.x1, u.y1, u.x2, u.y2) == ("ab", 1.0, 5.0, 20.0, 30.0, 50.0)
    with pytest.raises(ValueError):
        cl._flat_ocr_union_boxes([], text="", score=0.0)


@pytest.mark.parametrize("texts, name", [
    (["王芳:"], "王芳:"),
    (["王芳：好的"], "好的 引用 王芳 的消息 : 图片"),
    (["R1", "R2", "王芳:"], "R1R2 引用 王芳 的消息 : 图片"),
    (["R", "王芳:", "Q1", "Q2"], "R 引用 王芳 的消息 : Q1 Q2"),
    (["王芳:", "Q"], "引用 王芳 的消息 : Q"),
    (["同一句", "王芳:", "同一句"], "同一句 引用 王芳 的消息 : 图片"),
    (["你好", "在吗"], "你好在吗"),
])
def test_format_quote_group(texts, name):
    group = rows(*texts, role="message_right")
    b, got, kind = cl._flat_ocr_format_quote_group(group)
    assert got == name and kind == "message_right"
    assert (b.text, b.y1, b.y2) == (name, 100.0, 118.0 + 22 * (len(texts) - 1))
    assert b.score == pytest.approx(0.9 - 0.01 * (len(texts) - 1))


def test_merge_content_rows():
    assert cl._flat_ocr_merge_content_rows([]) == []
    left = rows("你好", "在吗")
    right = rows("好的", role="message_right", x=400)
    time = rows("12:00", role="time", x=300)
    merged = cl._flat_ocr_merge_content_rows([left[0], left[1], right[0], time[0], left[0]])
    assert [(t, r) for _, t, r in merged] == [("你好在吗", "message"), ("好的", "message_right"),
                                             ("12:00", "time"), ("你好", "message")]
    assert merged[2][0] == time[0][0]


def test_merge_file_card_run():
    card = [(box("W", 100, 100, 110, 118), "W", "message"), (box("报价单.xlsx", 120, 100, 200, 118), "报价单.xlsx", "message"),
            (box("25.6K", 120, 122, 160, 140), "25.6K", "message")]
    [(b, text, role)] = cl._flat_ocr_merge_content_rows(card)
    assert text == "报价单.xlsx 25.6K" and role == "message" and (b.x1, b.y2) == (100.0, 140.0)


def test_merge_single_author_row_is_a_quote_sentence():
    [(b, text, _)] = cl._flat_ocr_merge_content_rows(rows("王芳：好的"))
    assert text == "好的 引用 王芳 的消息 : 图片" and b.text == text
