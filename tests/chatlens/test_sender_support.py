"""Nickname lines in OCR boxes, sender-only items, quote lines, notices and pure sender rows."""
import numpy as np
import pytest

import kestrix.chatlens as cl
from chat_items import box, item


def test_lines_by_top_edge():
    boxes = [box("c", 0, 117, 10, 130), box("b", 30, 108, 40, 120), box("a", 50, 100, 60, 110)]
    assert [[b.text for b in line] for line in cl._cluster_ocr_lines_by_y(boxes)] == [["b", "a"], ["c"]]
    two = [box("a", 0, 100, 10, 110), box("b", 0, 108.5, 10, 120)]
    assert len(cl._cluster_ocr_lines_by_y(two)) == 2
    assert len(cl._cluster_ocr_lines_by_y(two, y_tol=9.0)) == 1
    assert cl._cluster_ocr_lines_by_y([]) == [] and cl._cluster_ocr_lines_by_y(None) == []


def test_line_bbox():
    assert cl._sender_line_bbox([box("a", 5, 6, 7, 8), box("b", 1, 7, 9, 8.5)]) == (1.0, 6.0, 9.0, 8.5)
    with pytest.raises(ValueError):
        cl._sender_line_bbox([])


@pytest.mark.parametrize("parts, expected", [
    ([("@微信", 60), ("ab", 0)], "ab @ 微信"), ([("ab@", 0), ("微信", 40)], "ab @ 微信"),
    ([("ab12", 0), ("34", 40)], "ab1234"), ([("昵称", 0), ("A", 40)], "昵称 A"), ([("", 0), ("  ", 9)], ""),
    ([("张三", 0), ("@某某科技有限公司", 40)], "张三 @ 某某科技有限公司"),
])
def test_joined_nickname(parts, expected):
    line = [box(t, x, 0, x + 30, 20) for t, x in parts]
    assert cl._join_sender_line_boxes(line) == expected


@pytest.mark.parametrize("text, line, expected", [
    ("", [], False), (None, [], False), ("张三 @ 微信", [], True), ("张三@威信", [], True),
    ("张三 @ 某某科技有限公司", [], True), ("周六下午我在的@某人", [], False), ("今天开会", [], False),
])
def test_nickname_lines(text, line, expected):
    assert cl._line_looks_like_sender(text, line) is expected


@pytest.mark.parametrize("it, expected", [
    (item("张三 @ 微信", (0, 0, 280, 40)), True), (item("张三 @ 微信", (0, 0, 281, 40)), False),
    (item("张三 @ 微信", (0, 0, 280, 41)), False), (item("@ 微信", (0, 0, 900, 300)), True),
    (item("好", (0, 0, 20, 20)), False), (item("张三 @ 微信", (0, 0, 20, 20), side="right"), False),
    (item("张三 @ 某某科技有限公司", (0, 0, 480, 44)), True), (item("张三信", (0, 0, 220, 130)), True),
    (item("张三信", (0, 0, 221, 130)), False), (item("a.pdf @ 微信", (0, 0, 20, 20)), False),
])
def test_sender_only_items(it, expected):
    assert cl._is_sender_only_item(it) is expected


def test_sender_rows_in_any_form():
    assert cl._is_sender_label_row(item("", kind="sender")) and cl._is_sender_label_item(item("", kind="sender"))
    assert cl._is_sender_label_row(item("王五", (0, 0, 900, 300), role="sender_label"))
    assert not cl._is_sender_label_row(item("张三 @ 微信", side="right"))
    assert cl._is_sender_label_row(item("张三 @ 微信", (0, 0, 900, 300)))
    assert not cl._is_sender_label_row(item("你好", (0, 0, 50, 20)))


def test_media_top_strip():
    pic = item("图片", (10, 100, 300, 400), kind="image")
    boxes = [box("P", 20, 100, 30, 120), box("张三微信", 20, 104, 150, 124), box("李四 @ 微信", 20, 120, 150, 140)]
    assert cl._find_sender_ocr_in_media_top_strip(boxes, pic, origin=(0, 0), img_w=1000) == ("李四 @ 微信", 140.0)
    assert cl._find_sender_ocr_in_media_top_strip(boxes[:2], pic, origin=(0, 0), img_w=1000) == ("张三 @ 微信", 124.0)
    text = item("你好", (10, 100, 300, 400))
    assert cl._find_sender_ocr_in_media_top_strip(boxes, text, origin=(0, 0), img_w=1000) == ("", 0.0)
    assert cl._find_sender_ocr_in_media_top_strip([], pic, origin=(0, 0), img_w=1000) == ("", 0.0)
    far = [box("张三 @ 微信", 600, 104, 700, 124)]
    assert cl._find_sender_ocr_in_media_top_strip(far, pic, origin=(0, 0), img_w=1000) == ("", 0.0)
    assert cl._find_sender_ocr_in_media_top_strip(far, pic, origin=(0, 0), img_w=0) == ("", 0.0)


def test_interior_sender_rows():
    boxes = [box("张三 @ 微信", 20, 190, 150, 210), box("你好", 20, 240, 80, 260)]
    assert cl._interior_sender_rows_in_local_rect(10, 0, 300, 400, boxes, img_w=1000) == [(190.0, 210.0)]
    assert cl._interior_sender_rows_in_local_rect(10, 0, 300, 179, boxes, img_w=1000) == []
    edge = [box("张三 @ 微信", 20, 63, 150, 83)]     # top margin of a 400 px rect is 64
    assert cl._interior_sender_rows_in_local_rect(10, 0, 300, 400, edge, img_w=1000) == []


@pytest.mark.parametrize("text, expected", [
    ("店长（售后）：已发货", True), ("店长(售后) : 已发货", True), ("店长（售后）", False), ("店长：已发货", False),
    ("店长：今天下午已经全部发货了", True), ("店长：", False), ("", False), (None, False),
])
def test_quote_author_lines(text, expected):
    assert cl._is_quote_author_fragment(text) is expected


@pytest.mark.parametrize("text, expected", [
    ("@甲 @乙", True), ("@甲@乙", True), ("@甲", True), ("@甲 你好", False), ("@甲 收到", False), ("@甲，", False),
    ("@甲 hello", False), ("@", False), ("@" + "甲" * 14, False), ("甲@乙", False), ("@甲微信", False),
])
def test_standalone_at_messages(text, expected):
    assert cl._looks_like_standalone_at_message(text) is expected


@pytest.mark.parametrize("text, expected", [
    ("对方撤回了一条消息", True), ("他撤回", True), ("撤回了吗", False), ("甲邀请乙和丙加入了群聊", True), ("邀请", False),
    ("12:05 甲移出了乙", True), ("12:05甲移出了乙", False), ("我们拍了拍手", True), ("", False), (None, False),
])
def test_system_texts(text, expected):
    assert cl._is_system_text(text) is expected


@pytest.mark.parametrize("text, x1, x2, cx, expected", [
    ("管理员邀请新成员进入本群了", 360, 640, 500, True), ("管理员邀请新成员进入本群了", 361, 640, 500, False),
    ("管理员邀请新成员进入本群了", 570, 870, 720, False), ("管理员邀请新成员进入本群了", 570, 870, 719, True),
    ("九个字的群聊通知呀", 300, 700, 500, False), ("这是十个字的群主通知", 300, 700, 500, True),
    ("群聊资料.pdf 已经发送给大家了", 300, 700, 500, False),
])
def test_centre_notice_bars(text, x1, x2, cx, expected):
    assert cl._looks_like_center_system_bar(text, cx=cx, x1=x1, x2=x2, img_w=1000) is expected
    assert not cl._looks_like_center_system_bar(text, cx=cx, x1=x1, x2=x2, img_w=0)


def test_rect_containment_has_one_pixel_of_slack():
    assert cl._rect_contains((10, 10, 20, 20), (9, 9, 21, 21))
    assert not cl._rect_contains((10, 10, 20, 20), (8, 10, 20, 20))


def test_item_geometry_helpers():
    a, b = item("a", (0, 0, 10, 10)), item("b", (5, 0, 15, 10))
    assert cl._item_rect_iou(a, b) == pytest.approx(50 / 150)
    assert cl._item_local_rect(item("a", (110, 220, 130, 240)), (10.7, 20.2)) == (100, 200, 120, 220)


def test_pure_sender_rows():
    row = item("  张三 @ 微信 ", (10, 100, 210, 140), note=1)
    right = item("张三 @ 微信", (600, 100, 800, 140), side="right")
    body = item("周六下午我在的@某人", (10, 200, 300, 230))
    own = item("李四 @ 微信", (10, 300, 900, 500), sender="李四 @ 微信")
    other = item("李四 @ 微信", (10, 600, 210, 640), sender="王五 @ 微信")
    at_only = item("@张三", (10, 700, 100, 720))
    out = cl._promote_pure_sender_rows([row, right, body, own, other, at_only])
    assert [it.kind for it in out] == ["sender", "message", "message", "sender", "sender", "message"]
    assert out[0].name == "  张三 @ 微信 " and out[0].extras == {"role": "sender_label", "sender": "张三 @ 微信"}
    assert out[0].rect == row.rect and out[0].side == "left"
    assert cl._promote_pure_sender_rows([]) == []


def test_pure_sender_rows_respect_grey_body_text():
    img = np.full((100, 300, 3), 255, np.uint8)
    img[10:40, 10:200] = (60, 60, 60)
    it = item("张三 @ 某某科技有限公司", (10, 10, 200, 40))
    assert cl._promote_pure_sender_rows([it])[0].kind == "sender"
    assert cl._promote_pure_sender_rows([it], image_bgr=img)[0].kind == "message"
