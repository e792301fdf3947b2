"""Flat tree: file-card rows, picture clusters, and the left-content
partition into bubble text and picture print."""
import pytest

import kestrix.chatlens as cl
from chat_items import box

NICK = box("王芳", 100, 100, 160, 120)


def row(text, x1, y1, x2=None, y2=None, role="message"):
    x2 = x1 + 14 * max(1, len(text or "")) if x2 is None else x2
    return (box(text or "", x1, y1, x2, y1 + 18 if y2 is None else y2), text, role)


@pytest.mark.parametrize("text, expected", [
    ("W", True), (" x ", True), ("p", True), ("pdf", True), ("Docx", True), ("PPTX", True),
    ("XLSX", False), ("WW", False), ("PDFs", False), ("", False), ("  ", False), (None, False),
])
def test_file_icon_token(text, expected):
    assert cl._flat_ocr_is_file_icon_token(text) is expected


@pytest.mark.parametrize("texts, card", [
    (["报价单2024.xlsx"], True),
    (["报价单2024.xlsx", "a", "b", "c", "d"], False),
    (["报价单2024.xlsx", "a", "b", "c", "d", "25.6K"], True),
    (["25.6K", "W"], False),
    ([None, "  "], False),
])
def test_rows_look_like_file_card_in_either_row_form(texts, card):
    as_rows = [(box(t or "", 0, 0, 1, 1), t, "message") for t in texts]
    as_boxes = [box(t or "", 0, 0, 1, 1) for t in texts]
    assert cl._flat_ocr_rows_look_like_file_card(as_rows) is card
    assert cl._flat_ocr_rows_look_like_file_card(as_boxes) is card


def test_row_texts_and_card_join():
    assert cl._flat_ocr_row_texts([box(" a ", 0, 0, 1, 1), (None, " b ", "message"), (None, None, "x"), (None, "")]) == ["a", "b"]
    assert cl._flat_ocr_join_file_card_texts(["W", " 报价单.xlsx ", None, "25.6K"]) == "报价单.xlsx 25.6K"
    assert cl._flat_ocr_join_file_card_texts(["W", " ", "pdf"]) == ""


def stacked(gaps, dxs=None, h=18):
    out, y, x = [], 100.0, 100.0
    for i in range(len(gaps) + 1):
        if i:
            y += h + gaps[i - 1]
            x = 100.0 + (dxs[i - 1] if dxs else 0.0)
        out.append(box(f"字{i}", x, y, x + 80, y + h))
    return out


@pytest.mark.parametrize("boxes, scattered", [
    ([], False), (stacked([]), False),
    (stacked([40]), True), (stacked([30], [30]), False),
    (stacked([30, 30]), True), (stacked([30]), False),
    ([box("甲", 100, 100, 150, 118), box("乙", 173, 100, 220, 118)], True),
    ([box("甲", 100, 100, 150, 118), box("乙", 172, 100, 220, 118)], False),
    ([box("报价单.xlsx", 100, 100, 200, 118), box("25.6K", 300, 200, 340, 218)], False),
])
def test_boxes_are_scattered(boxes, scattered):
    assert cl._flat_ocr_boxes_are_scattered(boxes) is scattered


@pytest.mark.parametrize("rows, bound, picture", [
    ([row("这是一句完整的消息", 110, 124)], None, False),
    ([row("好看", 110, 124, y2=136)], None, True),          # short label in small print
    ([row("好看", 110, 150)], None, True),                  # short label well below the nickname
    ([row("一二三四五六七八九十一二三", 110, 150, y2=170)], 220.0, True),  # alone in a large stretch
    ([row("一二三四五六七八九十一二三", 110, 150, y2=170)], 200.0, False),
    ([row("合同.pdf", 110, 150)], None, False),
    ([row("图上的字", 172, 124)], None, True),
    ([row("x", 110, 124, role="time")], None, False),
    ([row("第一行文字内容", 110, 124), row("第二行文字内容", 110, 146)], None, False),
])
def test_cluster_is_image(rows, bound, picture):
    assert cl._flat_ocr_cluster_is_image(NICK, rows, next_bound_y=bound) is picture


def test_box_center_in_rect_margin_is_inclusive():
    b = box("x", 0, 0, 10, 10)  # centre (5, 5)
    assert cl._flat_ocr_box_center_in_rect(b, (9, 9, 20, 20))
    assert not cl._flat_ocr_box_center_in_rect(b, (9.01, 9, 20, 20))
    assert cl._flat_ocr_box_center_in_rect(b, (0, 0, 1, 1), margin=4.0)


def test_estimate_image_rect():
    texts = [(box("a", 150, 200, 180, 220), "a"), (box("b", 160, 240, 190, 260), "b")]
    assert cl._flat_ocr_estimate_image_local_rect(None, texts, img_w=900) == (138.0, 192.0, 202.0, 268.0)
    assert cl._flat_ocr_estimate_image_local_rect(box("n", 100, 150, 140, 170), texts, img_w=900)[2] == 100 + 220 + 12
    assert cl._flat_ocr_estimate_image_local_rect(box("n", 100, 150, 140, 170), texts, img_w=300)[2] == 100 + 100 + 12
    assert cl._flat_ocr_estimate_image_local_rect(None, [], img_w=300) is None


def test_partition_empty_and_other_roles():
    assert cl._flat_ocr_partition_left_contents(NICK, []) == ([], [])
    others = [row("b", 110, 200, role="time"), row("a", 110, 150, role="system")]
    assert cl._flat_ocr_partition_left_contents(NICK, others) == (others, [])


def test_partition_file_card_is_text_sorted():
    rows = [row("25.6K", 110, 150), row("报价单.xlsx", 110, 124), row("12:00", 300, 100, role="time")]
    text, pics = cl._flat_ocr_partition_left_contents(NICK, rows)
    assert [r[1] for r in text] == ["12:00", "报价单.xlsx", "25.6K"] and pics == []


def test_partition_far_right_print_becomes_picture_and_blank_lines_vanish():
    rows = [row("12:00", 300, 300, role="time"), row("图上", 180, 130), row(" ", 180, 160), row("的字", 190, 190)]
    text, pics = cl._flat_ocr_partition_left_contents(NICK, rows)
    assert text == [rows[0]] and [t for _, t in pics] == ["图上", "的字"]


def test_partition_text_then_scattered_print():
    rows = [row("这是第一行文字", 110, 124), row("这是第二行文字", 110, 146),
            row("字", 300, 240), row("图", 150, 320)]
    text, pics = cl._flat_ocr_partition_left_contents(NICK, rows)
    assert [r[1] for r in text] == ["这是第一行文字", "这是第二行文字"] and [t for _, t in pics] == ["字", "图"]


def test_partition_quote_author_keeps_everything_text():
    rows = [row("好的", 110, 124), row("王芳：", 110, 146), row("字", 300, 240), row("图", 150, 320)]
    text, pics = cl._flat_ocr_partition_left_contents(NICK, rows)
    assert len(text) == 4 and pics == []


def test_partition_scattered_file_card_rest_stays_text():
    rows = [row("这是第一行文字", 110, 124), row("报价单.xlsx", 300, 240), row("25.6K", 150, 320)]
    text, pics = cl._flat_ocr_partition_left_contents(NICK, rows)
    assert len(text) == 3 and pics == []


def test_absorb_moves_message_rows_inside_the_picture():
    pics = [(box("图上", 200, 200, 260, 220), "图上"), (box("图下", 200, 260, 260, 280), "图下")]
    contents = [row("字", 220, 230), row("W", 230, 250), row("12:00", 210, 240, role="time"), row(" ", 215, 235),
                row("图外", 110, 320)]
    kept, imgs = cl._flat_ocr_absorb_text_inside_image(contents, pics, sender_box=NICK, img_w=900.0)
    assert [r[1] for r in kept] == ["W", "12:00", "图外"] and [t for _, t in imgs] == ["图上", "图下", "字"]


def test_absorb_file_card_picture_becomes_text_again():
    pics = [(box("报价单.xlsx", 200, 200, 280, 220), "报价单.xlsx")]
    contents = [row("25.6K", 200, 230)]
    kept, imgs = cl._flat_ocr_absorb_text_inside_image(contents, pics, sender_box=NICK, img_w=900.0)
    assert [r[1] for r in kept] == ["报价单.xlsx", "25.6K"] and imgs == []


def test_absorb_without_picture_texts_copies_both():
    contents = [row("字", 220, 230)]
    kept, imgs = cl._flat_ocr_absorb_text_inside_image(contents, [], sender_box=None, img_w=900.0)
    assert kept == contents and imgs == []


@pytest.mark.parametrize("x_off, text, expected", [(72.0, "一二三四五六七八九十一二", True), (71.9, "短", False),
                                                    (72.0, "一二三四五六七八九十一二三", False)])
def test_content_too_far_or_tiny(x_off, text, expected):
    b = box(text, 100 + x_off, 160, 300, 178)
    assert cl._flat_ocr_content_too_far_or_tiny(b, NICK, text=text) is expected
    assert cl._flat_ocr_content_too_far_or_tiny(b, None, text=text) is False


def test_image_scrap():
    assert cl._flat_ocr_is_image_scrap(box("", 0, 0, 1, 1), "  ", None) is True
    assert cl._flat_ocr_is_image_scrap(box("x", 0, 0, 1, 1), "字", None) is False
    assert cl._flat_ocr_is_image_scrap(box("图", 180, 200, 200, 218), "图", NICK) is True
