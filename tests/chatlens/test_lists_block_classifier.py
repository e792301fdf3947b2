"""The message block classifier: each test T1-T12 and what it returns."""
import numpy as np
import pytest

import kestrix.chatlens as cl
from chat_items import box

AID = cl._BUBBLE_AID
W = 640
TEXT, ITEM, REFER = "Vodizu::ChatTextItemView", "Vodizu::ChatItemView", "Vodizu::ChatBubbleReferItemView"
BUBBLE, VOICE, NOTE = "Vodizu::ChatBubbleItemView", "Vodizu::ChatVoiceItemView", "Vodizu::ChatNoteCardItemView"


def classify(rect, *texts, bgr=None):
    """A block with one OCR line per text, stacked 22 px apart inside it."""
    x1, y1, x2, _ = rect
    boxes = [box(t, x1 + 6, y1 + 4 + 22 * i, min(x2 - 4, x1 + 6 + 14 * len(t)), y1 + 20 + 22 * i)
             for i, t in enumerate(texts)]
    return cl._classify_message_block(rect, boxes, bgr=bgr, img_w=W)


def shape(it):
    return it.kind, it.class_name, it.name, it.aid, it.side, it.extras


@pytest.mark.parametrize("rect, texts, expected", [
    ((300, 10, 340, 30), ["12:30"], ("time", ITEM, "12:30", "", "", {})),
    ((20, 100, 220, 250), ["0:15"], ("time", ITEM, "0:15", "", "", {})),
    ((280, 10, 380, 30), ["昨天 18:30"], ("time", ITEM, "昨天 18:30", "", "", {})),
    ((20, 10, 300, 30), ["陈静 撤回了一条消息"], ("system", ITEM, "陈静 撤回了一条消息", "", "center", {})),
    ((250, 100, 390, 180), ["大家好"], ("system", ITEM, "大家好", "", "center", {})),
    ((20, 100, 120, 140), ['语音 6"'], ("voice", VOICE, '语音 6"', AID, "left", {})),
    ((520, 100, 620, 140), ["微信转账", "￥100.00"], ("transfer", BUBBLE, "微信转账 ￥100.00", AID, "right", {})),
    ((20, 100, 220, 150), ["笔记 采购清单"], ("note", NOTE, "笔记 采购清单", AID, "left", {})),
    ((20, 100, 220, 150), ["王芳的聊天记录"], ("card", BUBBLE, "王芳的聊天记录", AID, "left", {})),
    ((20, 100, 220, 150), ["小程序 报销"], ("card", BUBBLE, "小程序 报销", AID, "left", {})),
    ((20, 100, 300, 190), ["视频", "下载 3"], ("video", REFER, "视频 下载 3", AID, "left", {})),
    ((20, 100, 300, 140), ["[未知消息]"], ("message", TEXT, "[未知消息]", AID, "left", {})),
])
def test_text_decides(rect, texts, expected):
    assert shape(classify(rect, *texts)) == expected


def test_notice_rule_stops_at_height_90():
    assert classify((250, 100, 390, 190), "大家好").kind == "message"


def test_note_with_collected_mark_is_no_note():
    assert classify((20, 100, 220, 150), "笔记 采集成功").kind != "note"


def test_two_file_names_in_a_block_taller_than_a_message_are_merged_cards():
    boxes = [box("合同.pdf", 40, 150, 120, 168), box("报价单.xlsx", 40, 180, 140, 198)]
    it = cl._classify_message_block((20, 10, 300, 320), boxes, bgr=None, img_w=W)
    assert shape(it) == ("unknown", BUBBLE, "[未知消息]", AID, "left", {})


def test_file_message_keeps_its_count():
    boxes = [box("报价单2024.xlsx", 30, 110, 140, 128), box("25.6K", 30, 134, 70, 150), box("2", 24, 150, 30, 158)]
    it = cl._classify_message_block((20, 100, 260, 164), boxes, bgr=None, img_w=W)
    assert (it.kind, it.class_name, it.aid, it.side) == ("message", TEXT, AID, "left")
    assert "报价单2024.xlsx" in it.name and it.extras == {"count": 2}


def test_a_badge_that_would_leave_one_line_is_no_badge():
    boxes = [box("3", 22, 102, 30, 112), box("好的收到", 60, 104, 120, 124)]
    it = cl._classify_message_block((20, 100, 200, 130), boxes, bgr=None, img_w=W)
    assert "3" in it.name and "好的收到" in it.name and "count" not in it.extras


def test_text_that_already_shows_a_bracketed_number_keeps_its_name():
    boxes = [box("2", 22, 150, 30, 160), box("第一行 [2]", 40, 104, 140, 124), box("第二行", 40, 126, 100, 146)]
    it = cl._classify_message_block((20, 100, 300, 164), boxes, bgr=None, img_w=W)
    assert it.name == "第一行 [2] 第二行" and it.extras == {"count": 2}


def test_a_glued_nickname_moves_into_the_sender():
    it = classify((20, 100, 300, 140), "王芳 @ 微信 今天能发货吗")
    assert it.name == "今天能发货吗 " and it.extras == {"sender": "王芳 @ 微信"}


@pytest.mark.parametrize("rect, expected", [((250, 100, 390, 140), ("system", "系统消息", "", "center")),
                                            ((20, 100, 220, 300), ("unknown", "[未知消息]", AID, "left"))])
def test_textless_block_without_an_image(rect, expected):
    it = cl._classify_message_block(rect, [], bgr=None, img_w=W)
    assert (it.kind, it.name, it.aid, it.side) == expected and it.rect == (0, 0, 0, 0)


def textured(rect, seed=1):
    img = np.full((600, W, 3), 237, np.uint8)
    x1, y1, x2, y2 = rect
    img[y1:y2, x1:x2] = np.random.default_rng(seed).integers(0, 255, (y2 - y1, x2 - x1, 3), np.uint8)
    return img


def test_picture_with_a_badge_and_two_lines():
    rect = (20, 100, 200, 260)
    boxes = [box("3", 180, 240, 195, 255), box("风景", 40, 120, 80, 140), box("好看", 40, 200, 80, 220)]
    it = cl._classify_message_block(rect, boxes, bgr=textured(rect), img_w=W)
    assert shape(it) == ("image", REFER, "图片 [3]", AID, "left", {"count": 3})


def test_wide_bar_is_never_a_picture():
    rect = (20, 100, 220, 160)
    it = cl._classify_message_block(rect, [], bgr=textured(rect), img_w=W)
    assert it.kind == "unknown"


def test_textured_tall_block_without_text_is_a_picture():
    rect = (420, 100, 620, 300)
    it = cl._classify_message_block(rect, [], bgr=textured(rect), img_w=W)
    assert shape(it) == ("image", REFER, "图片", AID, "right", {})


def test_rect_must_hold_four_values():
    with pytest.raises(TypeError):
        cl._classify_message_block((1, 2, 3), [], bgr=None, img_w=W)
